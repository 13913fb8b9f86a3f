#pragma once

#include "engine/core/Rect2.h"

namespace kv {

/// Mixed into a CanvasItem whose descendants must not draw outside a rectangle
/// (a scroll container). The renderer clips every descendant (not the item
/// itself) to the rectangle's bounding box on screen; nested clips intersect.
class ClipsChildren {
  public:
    virtual ~ClipsChildren() = default;
    /// The clip in the item's local units; false to not clip this frame.
    virtual bool get_children_clip_rect(Rect2& local_rect) const = 0;
};

}  // namespace kv
