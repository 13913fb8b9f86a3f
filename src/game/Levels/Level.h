#pragma once

#include <sigc++/sigc++.h>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Vec2.h"
#include "engine/scene/Node2D.h"
#include "engine/scene/NodeId.h"

namespace kv {

class Aimer;
class Camera2D;
class CanvasLayer;
class DefaultPlayer;
class Tween;

/// Root of a playable level, tagged "level". On entering the screen (after all
/// its contents started) it adds the spacecraft "SpaceShip" at the marker
/// "PlayerPos", wires it, gives the aimer `max_stretching_distance`, zooms the
/// camera out while the finger nears the screen edge, restarts on a crash (1 s,
/// with a camera jolt) or a timeout (at once), and rates a win with
/// Global::calculate_stars_number.
///
/// Children made by the constructor: "Background" (a canvas layer below the
/// level with the starfield), "Camera2D", "PlayerPos", "UI" (a canvas
/// layer holding "CountDown/Label" and "Stars"), and the animators "Tween",
/// "DieTween", "WinTween". Builders add the bodies after these and move
/// PlayerPos. A camera zoom z shows z times more of the level.
class Level : public Node2D {
  public:
    /// Makes a fresh copy of this level (the template it was built from).
    using Factory = std::function<std::unique_ptr<Level>()>;

    explicit Level(std::string name = "Level");
    ~Level() override;

    // --- settings -----------------------------------------------------------
    double initial_zoom = 1.0;
    double max_stretching_distance = 500.0;
    std::string forced_player;
    std::string suggest_spaceship_key;
    /// How a restart rebuilds this level; without one a restart only logs.
    Factory restart_factory;
    /// Off for tool runs, which stop at the first outcome: deaths then rebuild nothing.
    bool auto_restart = true;

    // --- fields -------------------------------------------------------------
    NodeRef<DefaultPlayer> player;
    NodeRef<Aimer> aimer;
    NodeRef<Camera2D> camera;
    double zoom = 1.0;
    bool is_hint_active = false;
    double a = 288.0;
    double b = 512.0;
    /// Stars of the last win (0 before any).
    std::int64_t stars_number = 0;

    // --- signals (for tools and screens) -----------------------------------
    sigc::signal<void(std::int64_t)> stars_earned;  ///< at the moment of a win
    sigc::signal<void()> restarting;                ///< just before the rebuild

    // --- operations ---------------------------------------------------------
    Node2D* get_player_pos() const;
    void set_up_a_b();
    void zoom_back();
    void apply_zoom(double new_zoom);
    /// Zoom rule: max(1, dx²/a² + dy²/b²) of the indicator's screen offset from the centre.
    void update_zoom(Vec2 g_aimer_pos);
    void set_counter(std::int64_t sec);
    virtual void die(bool did_exploid);
    virtual void win(double used_force, double force_multiplier_x1000);
    virtual void star_tutorial() {}
    /// Rebuilds the level from `restart_factory` at the end of the frame.
    void replay_current_level();

    void _ready() override;
    /// After a win's stars have shown, a tap plays the level again (until the
    /// win popup takes this over).
    void _unhandled_input(InputEvent& event) override;

  protected:
    /// Creates and wires the spacecraft (its template from forced_player or Global).
    void add_player();
    Tween* get_tween(const std::string& name) const;
    void show_stars(std::int64_t stars);

  private:
    std::string craft_template() const;

    bool replay_on_tap_ = false;
};

}  // namespace kv
