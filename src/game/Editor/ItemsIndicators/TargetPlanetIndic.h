#pragma once

#include "game/Editor/ItemsIndicators/NoRotationIndicator.h"

namespace kv {

/// The target planet on the canvas, drawn as the level draws it: the picture its name
/// gives it, at the size of a planet of the default mass, with the target's beacon ring.
class TargetPlanetIndic : public NoRotationIndicator {
  public:
    explicit TargetPlanetIndic(std::string name = "Planet");

  protected:
    void enter_canvas() override;
};

}  // namespace kv
