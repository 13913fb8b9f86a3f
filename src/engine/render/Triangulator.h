#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "engine/core/Rect2.h"
#include "engine/core/Vec2.h"

namespace kv {

/// Polygon arithmetic of the software canvas: outlines cleaned of repeated points,
/// simple polygons cut into triangles, and the box around points.
class Triangulator {
  public:
    /// Indices of `pts` without its zero-length steps (they have no direction).
    static std::vector<std::size_t> distinct_points(std::span<const Vec2> pts);
    /// Ear clipping of a simple polygon, either winding: three indices into `p` per
    /// triangle. What is left of a polygon that is not simple is dropped rather than
    /// drawn wrongly.
    static std::vector<int> triangulate(const std::vector<Vec2>& p);
    /// The polygon's area, its sign telling which way round its points run.
    static float signed_area(const std::vector<Vec2>& p);
    /// The smallest rectangle holding every point.
    static Rect2 bounds_of(std::span<const Vec2> pts);
};

}  // namespace kv
