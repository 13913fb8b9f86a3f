#pragma once

#include <sigc++/sigc++.h>

#include "engine/scene/Coroutine.h"
#include "game/Levels/Tutorials/TutorialOverlay.h"

namespace kv {

/// A hint shown from the level's start until the player starts aiming.
class AimingHint : public TutorialOverlay {
  public:
    AimingHint();

    void exit();
    void _ready() override;

  private:
    Coroutine wait_for_aimer();

    sigc::connection aiming_;
};

}  // namespace kv
