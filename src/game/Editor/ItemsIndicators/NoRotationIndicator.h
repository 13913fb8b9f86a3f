#pragma once

#include "game/Editor/ItemsIndicators/Indicator.h"

namespace kv {

/// An editor item that never turns: the start point and the target planet,
/// whose orientation no level uses.
class NoRotationIndicator : public Indicator {
  public:
    using Indicator::Indicator;
    void rotate_to_mouse() override {}
};

}  // namespace kv
