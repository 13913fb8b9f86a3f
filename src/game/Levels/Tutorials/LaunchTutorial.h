#pragma once

#include "engine/scene/Coroutine.h"
#include "game/Levels/Tutorials/TutorialOverlay.h"

namespace kv {

class Node;

/// The timed launch of the second group's first level: the finger drags the
/// aimer to DRAG; when the orbiting body enters "DetectLunchMoment" the
/// orbits stop, "TargetArrow" points at the target for 2 s, and the
/// demonstration launches. Its waits count also while the game is paused.
class LaunchTutorial : public TutorialOverlay {
  public:
    static constexpr Vec2 DRAG{176.37793f, 27.778992f};
    /// Where the orbiting body is when the launch wins (screen coordinates).
    static constexpr Vec2 LAUNCH_MOMENT{247.0f, 955.0f};
    static constexpr double ARROW_SECONDS = 2.0;
    /// A body this close to LAUNCH_MOMENT marks the moment.
    static constexpr float DETECT_RADIUS = 6.0f;

    LaunchTutorial();

    bool anim_active = false;

    void _ready() override;
    void _physics_process(double delta) override;

  private:
    Coroutine start();
    Coroutine play_anim();
    Coroutine on_body_entered(Node* body);
    void set_system_moving(bool moving) const;
};

}  // namespace kv
