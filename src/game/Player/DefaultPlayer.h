#pragma once

#include <sigc++/sigc++.h>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Vec2.h"
#include "engine/physics/KinematicBody2D.h"
#include "engine/scene/NodeId.h"
#include "game/Massive/Gravity.h"

namespace kv {

class Aimer;
class MassiveCore;
class CraftLevel;
class CPUParticles2D;

/// The spacecraft. Waits on its start point while its child "Aimer" is used; on
/// the aimer's `released` it lifts off and then moves once per physics tick under
/// the gravity of the bodies tagged "massive" (Gravity::step, the same step the
/// drawn path uses). Ends by touching "deadly" (explodes, `dead(true)`), touching
/// "target" (`win`), or a 3 s countdown started out of range or after 5 s of
/// flight (`dead(false)`).
///
/// Units: velocity as in Gravity (v × 500 units per second); times from
/// Clock::current() in milliseconds. Parts: "Aimer", "Skin" (turns with the
/// heading), "Skin/SpaceShipIcon", "Skin/Exhaust", "Skin/Engine",
/// "Skin/Explosion", "CollsionDetecter", "AnimationPlayer" ("Exploid"),
/// "WinStarsShower". Tagged "player"; the level names it "SpaceShip". The parts come
/// from the craft template, not this class: a bare craft has none, so lookups are guarded.
class DefaultPlayer : public KinematicBody2D {
  public:
    static constexpr double MAX_DISTANCE = 1200.0;
    /// Grab radius given to the aimer.
    static constexpr double PLAYER_RADIUS = 55.0;

    explicit DefaultPlayer(std::string name = "DefaultPlayer");
    ~DefaultPlayer() override;

    // --- settings -----------------------------------------------------------
    /// A thousand times the launch velocity per unit of drag.
    double force_multiplier_x1000 = 3.2;
    /// Sets the picture ("Assets/Imgs/..." name) on the craft and on Skin/SpaceShipIcon.
    void set_texture(const std::string& picture);
    const std::string& get_texture() const { return texture_; }

    // --- state --------------------------------------------------------------
    Vec2 velocity;
    bool active = false;
    Vec2 gravity;
    double used_force = 100.0;
    std::uint64_t lift_off_time = 0;
    std::uint64_t should_die_at = 0;
    std::vector<NodeRef<MassiveCore>> massives;
    /// True once the countdown has started (the field `counting_down`).
    bool is_counting_down() const { return counting_down_; }
    /// Stars picked up by star collectables during this flight.
    int collected_stars = 0;
    /// Why the countdown runs: the craft left the range, or flew its five seconds.
    bool counting_down_out_of_range = false;
    /// Physics ticks of contact in a row after which a craft lying on a plain body
    /// counts as resting there.
    static constexpr int REST_TICKS = 20;

    // --- signals ------------------------------------------------------------
    sigc::signal<void(double, double)> win;          ///< used_force, force_multiplier_x1000
    sigc::signal<void(bool)> dead;                   ///< true: exploded; false: timed out
    sigc::signal<void(std::int64_t)> counting_down;  ///< always 3
    sigc::signal<void(double)> update_hud;           ///< the lowered used force
    sigc::signal<void(int)> star_collected;          ///< stars picked up so far
    /// Once a flight: the craft has lain against a body that neither wins, destroys nor
    /// moves it on (a plain planet) for REST_TICKS ticks. The flight itself goes on.
    sigc::signal<void()> rested;

    // --- operations ---------------------------------------------------------
    /// force_multiplier_x1000 ÷ 1000.
    double get_force_multiplier() const { return force_multiplier_x1000 / 1000.0; }
    /// Turns only the skin toward `initial_velocity` (the collision shape waits for the flight).
    void rotate_skin(Vec2 initial_velocity);
    /// Lift-off with `initial_velocity`.
    void _on_Aimer_released(Vec2 initial_velocity);
    /// used_force = min(L × multiplier, max(used_force − force, 0)); tells the HUD.
    void power_up_with_one_star(double force);
    /// A star collectable was picked up: counted in `collected_stars` (a win carries
    /// the count to the level's record and pays the stars not carried before).
    void collect_a_star();
    /// Stops the engine, hides the picture and exhaust, plays "Exploid" and the sound.
    void exploid();
    /// The engine sound ended: loop it while sounds are on.
    void _on_Engine_finished();

    /// The child "Aimer" (freed at lift-off), or nullptr.
    Aimer* get_aimer() const;
    /// The exhaust emitter "Skin/Exhaust", or nullptr (star gates restart it).
    CPUParticles2D* get_exhaust() const;
    /// The running level this craft flies in, or nullptr.
    CraftLevel* get_level() const;

    void _enter_tree() override;
    void _ready() override;
    void _physics_process(double delta) override;

  private:
    void start_countdown();
    void ignite_engine();
    void stop_engine();
    void play_explosion_animation();
    bool sounds_on() const;
    Vec2 range_centre() const;
    /// The part `name` (a direct child), looked up once and then kept by id.
    Node2D* turning_part(NodeRef<Node2D>& kept, const char* name);

    std::string texture_;
    // Turned every tick: found by name once, not every tick.
    NodeRef<Node2D> skin_;
    NodeRef<Node2D> shape_;
    // The bodies' layout for the field, kept between ticks.
    Gravity::Field field_;
    bool counting_down_ = false;
    int resting_ticks_ = 0;
};

}  // namespace kv
