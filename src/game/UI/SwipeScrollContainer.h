#pragma once

#include "engine/ui/FlickScrollContainer.h"

namespace kv {

/// A free scroll area for long lists (the shop): it follows the finger on
/// both axes and keeps a flick's momentum, judged over the last 100 ms
/// against 1000 units a second, coasting for the flick's duration without
/// snapping.
class SwipeScrollContainer : public FlickScrollContainer {
  public:
    explicit SwipeScrollContainer(std::string name = "SwipeScrollContainer");
};

}  // namespace kv
