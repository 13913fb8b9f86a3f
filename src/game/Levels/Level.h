#pragma once

#include <sigc++/sigc++.h>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Vec2.h"
#include "engine/scene/Node2D.h"
#include "engine/scene/NodeId.h"
#include "game/Global/LevelScene.h"
#include "game/Global/SystemRequestHandler.h"
#include "game/Player/CraftLevel.h"
#include "game/UI/HudLevel.h"

namespace kv {

class Aimer;
class Camera2D;
class CanvasLayer;
class DefaultPlayer;
class HUD;
struct HintDocument;
class Tween;

/// Root of a playable level, tagged "level". On entering the screen (after all
/// its contents started) it adds the spacecraft "SpaceShip" at the marker
/// "PlayerPos", wires it to itself and to the HUD, gives the aimer
/// `max_stretching_distance`, shows the ad banner (hidden again when the level
/// leaves), zooms the camera out while the finger nears the screen edge (an
/// ellipse that keeps clear of the banner), shows the countdown, restarts through
/// UIHandler on a crash (1 s, with a camera jolt and a vibration when the setting
/// is on) or a timeout (at once), rates a win and hands it to Global 0.7 s later,
/// shows the level's hint on request, and answers the back request and the app
/// going to the background with the pause popup. The level never replaces itself:
/// every restart is UIHandler's.
///
/// Children made by the constructor: "Background" (a canvas layer below the
/// level with the starfield), "Camera2D", "PlayerPos", "UI" (a canvas
/// layer holding "HUD" and "CountDown/Label"; popups join it), and the animators
/// "Tween", "DieTween", "WinTween". Builders add the bodies after these and move
/// PlayerPos. A camera zoom z shows z times more of the level.
class Level : public Node2D,
              public SystemRequestHandler,
              public LevelScene,
              public CraftLevel,
              public HudLevel {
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
    /// The template this level was built from (UIHandler replays a level started on its
    /// own, without a template name, from it).
    Factory restart_factory;
    /// Off for tool runs, which stop at the first outcome: deaths then ask for no replay.
    bool auto_restart = true;

    // --- fields -------------------------------------------------------------
    NodeRef<DefaultPlayer> player;
    NodeRef<Aimer> aimer;
    NodeRef<Camera2D> camera;
    /// "UI/Tutorial", when the level has a tutorial.
    NodeRef<Node2D> tutorial_layer;
    double zoom = 1.0;
    bool is_hint_active = false;
    /// Half-axes of the ellipse about `view_centre` past which an aim zooms the view out.
    double a = 288.0;
    double b = 512.0;
    /// Where the level's middle shows: the screen's middle, or that of the part above a
    /// banner.
    Vec2 view_centre{360.0f, 640.0f};
    /// Stars of the last win (0 before any).
    std::int64_t stars_number = 0;
    /// Won: the craft touched the target; the result is on its way to the player.
    bool is_won() const { return stars_number > 0; }
    /// Star items the level held when it started (the HUD counts the picked-up ones).
    int star_items = 0;
    /// Physics ticks the level has played since it started (not while paused): the
    /// wait before a launch, as a hint records it.
    std::int64_t played_ticks = 0;

    // --- signals (for tools and screens) -----------------------------------
    sigc::signal<void(std::int64_t)> stars_earned;  ///< at the moment of a win
    sigc::signal<void()> restarting;                ///< just before asking for the replay

    // --- operations ---------------------------------------------------------
    Node2D* get_player_pos() const;
    /// Frames the level in the screen above the banner and sets the zoom ellipse.
    void set_up_a_b();
    void zoom_back();
    void apply_zoom(double new_zoom);
    /// Zoom rule: max(1, dx²/a² + dy²/b²) of the indicator's screen offset from the centre.
    void update_zoom(Vec2 g_aimer_pos);
    /// Where a level point shows in the tutorial layer ("UI/Tutorial"): its screen
    /// position with the camera unzoomed. The layer itself follows the camera's zoom.
    Vec2 tutorial_position(Vec2 level_point) const;
    void set_counter(std::int64_t sec);
    virtual void die(bool did_exploid);
    /// The craft lies on a plain body: a notice, and the replay 1 s later.
    void on_craft_rested();
    virtual void win(double used_force, double force_multiplier_x1000);
    virtual void star_tutorial() {}
    /// The craft picked up its `collected`-th star item: the HUD shows it.
    void on_star_collected(int collected);
    /// Adds the hint "Levels/Hints/<group>-<level>" of the active level above the
    /// level's content; without one only the log hears of it.
    void show_hint() override;

    // What the screen manager, the craft and the top bar ask of the level.
    SceneFactory scene_factory() const override { return restart_factory; }
    Camera2D* craft_camera() const override;
    double craft_stretch_limit() const override { return max_stretching_distance; }
    sigc::signal<void(std::int64_t)>& hud_won() override { return stars_earned; }
    Aimer* hud_aimer() const override;
    bool hud_hint_active() const override { return is_hint_active; }
    /// Asks UIHandler to run this level again (nothing without one, or in tool runs).
    void replay_current_level();
    /// The HUD "UI/HUD", or nullptr.
    HUD* get_hud() const;

    /// Opens the pause popup (with the click) unless one is open or the level is won.
    bool on_back_request() override;
    /// Opens the pause popup unless the game is already paused (a popup is up) or the
    /// level is won.
    void on_app_background() override;

    void _ready() override;
    void _physics_process(double delta) override;
    /// After the frame's tweens: the tutorial layer takes the camera's zoom of this frame.
    void _tick(TickPhase phase, double delta) override;
    void _exit_tree() override;

  protected:
    /// Adds `hint`'s drawing above the level's content.
    void add_hint(const HintDocument& hint);
    /// Opens this kind of level's pause popup (created levels have their own).
    virtual void show_pause();
    /// Creates and wires the spacecraft (its template from forced_player or Global).
    void add_player();
    Tween* get_tween(const std::string& name) const;

  private:
    std::string craft_template() const;
    double banner_height() const;

    sigc::connection banner_;
    bool resting_ = false;
};

}  // namespace kv
