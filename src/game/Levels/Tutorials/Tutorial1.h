#pragma once

#include <sigc++/sigc++.h>

#include "engine/scene/Coroutine.h"
#include "game/Levels/Tutorials/TutorialOverlay.h"

namespace kv {

/// The first level's demonstration: after "PlayTutorial" a finger grabs the
/// craft and drags the aimer (in its tutorial mode) to a three-, two- and
/// one-star length, sweeping each around so the predicted path crosses the
/// screen, then lets go without launching and hands the aimer to the player
/// (about 15.7 s after the press). "Skip" hands it over after 0.2 s. Waits
/// hold while the game is paused.
class Tutorial1 : public TutorialOverlay {
  public:
    static constexpr Vec2 DIRECTION{-0.991598f, 0.129354f};
    static constexpr Vec2 THREE_STARS_MOUSE_POSITION = DIRECTION * 159.08255f;
    static constexpr Vec2 TWO_STARS_MOUSE_POSITION = DIRECTION * 319.226807f;
    static constexpr Vec2 ONE_STAR_MOUSE_POSITION = DIRECTION * 529.176758f;

    Tutorial1();

    /// Emitted when the demonstration has run to its end (never on skip).
    sigc::signal<void()> finished;
    /// Emitted when the player skips the demonstration.
    sigc::signal<void()> skipped;

    Vec2 finger_initial_pos{392.0f, 867.0f};
    Vec2 g_mouse_position;

    void set_aimer_mouse_position_from_angle(double angle);
    void on_resize();
    /// The save's intro-card key of this tutorial: once played or skipped, a replay of the
    /// level leaves the craft to the player.
    static constexpr const char* SEEN_KEY = "launch_tutorial";
    void remember_seen();

    void _ready() override;
    /// While the finger drags: feeds the HUD's star bar with the launch speed.
    void _process(double delta) override;

  private:
    Coroutine start();
    Coroutine play_main_tutorial();
    Coroutine skip();
    /// Schedules one phase: the slide to `mouse_position` turned by start_angle,
    /// a 0.5 s hold, then the sweep to end_angle. Returns the phase's length.
    double animate(Vec2 mouse_position, double translation_duration, double rotation_duration,
                   double start_angle, double end_angle);
    void finish();
};

}  // namespace kv
