#pragma once

#include "engine/scene/Node2D.h"

namespace kv {

/// The overlays of the game's first level, wired together: "Tutorial0" (the
/// level's greeting, removed with tutorial 1), "Tutorial1" (the demonstration)
/// and "Tutorial2" (shown when the demonstration ends; skipping it removes
/// tutorial 2 too, so nothing waits hidden).
class FirstLevelTutorial : public Node2D {
  public:
    FirstLevelTutorial();
};

}  // namespace kv
