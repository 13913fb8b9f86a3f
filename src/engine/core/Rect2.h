#pragma once

#include "engine/core/Vec2.h"

namespace kv {

/// An axis-aligned rectangle: top-left corner and size.
struct Rect2 {
    Vec2 position;
    Vec2 size;

    constexpr Rect2() = default;
    constexpr Rect2(Vec2 p, Vec2 s) : position(p), size(s) {}
    constexpr Rect2(float x, float y, float w, float h) : position(x, y), size(w, h) {}

    constexpr Vec2 end() const { return position + size; }
    constexpr Vec2 center() const { return position + size * 0.5f; }
    constexpr bool has_point(Vec2 p) const {
        return p.x >= position.x && p.y >= position.y && p.x < position.x + size.x &&
               p.y < position.y + size.y;
    }
    /// Whether the two share any area (touching edges do not count).
    constexpr bool intersects(const Rect2& o) const {
        return position.x < o.end().x && o.position.x < end().x && position.y < o.end().y &&
               o.position.y < end().y;
    }
    constexpr bool operator==(const Rect2&) const = default;
};

}  // namespace kv
