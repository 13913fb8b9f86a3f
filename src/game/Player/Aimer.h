#pragma once

#include <sigc++/sigc++.h>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Vec2.h"
#include "engine/scene/Node2D.h"
#include "game/Massive/Gravity.h"

namespace kv {

class DefaultPlayer;
class Line2D;
class Tween;

/// The slingshot: a child of the spacecraft at its origin (it never turns). The
/// drag vector p is the pointer in this node's frame; a press within
/// `player_radius` grabs, leaving the radius starts aiming, releasing launches
/// with −shaped(p) × force_multiplier when the shaped drag exceeds the radius, or
/// springs back. While aiming it draws the predicted path (child "Line2D"),
/// coloured green → red toward the drag limit L = `max_stretching_distance`.
/// Parts: "Line2D", "AimingIndicator" with "ScaleAnim" ("Scale") and
/// "RotationAnim" ("Rot"), the animators "Tween" and "ShakeTween". The parts come from
/// the craft template, not this class: a bare aimer has none, so lookups are guarded.
class Aimer : public Node2D {
  public:
    explicit Aimer(std::string name = "Aimer");
    ~Aimer() override;

    // --- signals ------------------------------------------------------------
    sigc::signal<void()> aiming;
    sigc::signal<void(double)> update_hud;  ///< launch speed, just before `released`
    sigc::signal<void(Vec2)> released;      ///< launch velocity
    sigc::signal<void(Vec2)> update_zoom;   ///< the indicator's global position
    /// Every aiming frame: the launch speed a release now would give (0 when the aim
    /// springs back), so the star bar shows what the pull earns.
    sigc::signal<void(double)> aim_changed;

    // --- fields -------------------------------------------------------------
    double player_radius = 17.5;
    bool grabbed = false;
    /// The field `aiming`: the drag has left the grab radius since the grab.
    bool is_aiming() const { return aiming_; }
    Vec2 initial_velocity{0.0f, -0.0001f};
    Vec2 old_modified_local_mouse_position;
    double force_multiplier = 0.0032;
    double max_stretching_distance = 500.0;
    bool rely_on_extern_on_inputs = false;
    Vec2 external_mouse_position;
    /// Off for tools that only launch: the predicted path is then neither worked out
    /// nor drawn (the launch is the same).
    bool shows_path = true;
    /// Step of the prediction in seconds, captured from a physics tick.
    double delta = 1.0 / 60.0;
    /// The aimer's own gravity model (bodies and budget fixed when it starts).
    Gravity gravity;

    // --- operations ---------------------------------------------------------
    void grab();
    void start_aiming();
    /// Launches when |local_mouse_position| > player_radius, else springs back.
    void release(Vec2 local_mouse_position);
    /// Shapes the drag: capped at L, softened below L ÷ 2.
    Vec2 modify_local_mouse_pos(Vec2 mouse_pos) const;
    /// 1 at 0 with slope 0, meeting x at m with slope 1; x itself above m.
    static double almostIdentity(double x, double m, double n = 1.0);
    void grab_circle();
    void scale_aiming_circle(double to);
    void animate_aiming_circle(Vec2 from, Vec2 to);

    /// The drag vector now: external_mouse_position in tutorial mode; while grabbed, the
    /// finger's pull on the screen turned into a drag (AimPull); before a grab the pointer
    /// in this frame (for the grab radius).
    Vec2 drag_vector() const;
    /// Drops a grab or an aim without a launch (a cancelled touch, a resized window):
    /// the craft springs back and the view returns.
    void cancel_aim();
    /// The drag vector the launch velocity was last computed from (zero before any).
    Vec2 get_aimed_drag() const { return aimed_drag_; }
    /// The path's points (offsets from this node) as the last frame set them.
    const std::vector<Vec2>& get_path_points() const { return path_points_; }
    /// The path's colour as the last aiming frame set it.
    Color get_path_color() const { return path_color_; }
    /// True while a shake swing of the craft's picture runs.
    bool is_shaking() const;

    void _enter_tree() override;
    void _ready() override;
    void _process(double delta) override;
    void _physics_process(double delta) override;
    void _input(InputEvent& event) override;

  private:
    void handle_pointer(const InputEvent& event);
    void shake(double m);
    void stop_shake();
    void set_path(std::vector<Vec2> points);
    void restart_idle_animations();
    void stop_idle_animations();
    void spring_back();
    DefaultPlayer* player() const;

    /// Where the finger's pull is about to land on the screen, stopped at a full pull.
    Vec2 indicator_target(Vec2 p, Vec2 q) const;

    bool aiming_ = false;
    /// The craft's screen point (design units) at the grab: pulls are measured from it.
    Vec2 grab_screen_;
    sigc::connection resized_;
    Vec2 aimed_drag_;
    std::vector<Vec2> path_points_;
    Color path_color_{0.0f, 1.0f, 0.003f, 1.0f};
};

}  // namespace kv
