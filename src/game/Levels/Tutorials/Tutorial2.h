#pragma once

#include <sigc++/sigc++.h>

#include "engine/scene/Coroutine.h"
#include "game/Levels/Tutorials/TutorialOverlay.h"

namespace kv {

/// The panel after the first level's demonstration: hidden until tutorial 1
/// reports `finished`, then shown until the player starts aiming.
class Tutorial2 : public TutorialOverlay {
  public:
    Tutorial2();

    void _on_Tutorial1_finished();
    void _on_Tutorial1_skip();
    void star_tutorial();
    void exit();

  private:
    Coroutine wait_for_aimer();

    sigc::connection aiming_;
};

}  // namespace kv
