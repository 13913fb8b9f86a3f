#pragma once

#include <cmath>

#include "engine/core/Vec2.h"

namespace kv {

/// 2D affine transform: columns `x` and `y` (the basis) and `origin`.
struct Transform2D {
    Vec2 x{1.0f, 0.0f};
    Vec2 y{0.0f, 1.0f};
    Vec2 origin{0.0f, 0.0f};

    constexpr Transform2D() = default;
    constexpr Transform2D(Vec2 x_, Vec2 y_, Vec2 o) : x(x_), y(y_), origin(o) {}

    /// Translation, then rotation, then scale applied to a point: T * R * S.
    static Transform2D from_trs(Vec2 pos, float rot, Vec2 scale) {
        return from_trs(pos, Vec2::from_angle(rot), scale);
    }
    /// The same, with the rotation given as its unit vector (cos, sin).
    static constexpr Transform2D from_trs(Vec2 pos, Vec2 turned, Vec2 scale) {
        const float c = turned.x, s = turned.y;
        return {Vec2{c, s} * scale.x, Vec2{-s, c} * scale.y, pos};
    }

    constexpr Vec2 basis_xform(Vec2 v) const { return x * v.x + y * v.y; }
    constexpr Vec2 xform(Vec2 v) const { return basis_xform(v) + origin; }

    constexpr Transform2D operator*(const Transform2D& o) const {
        return {basis_xform(o.x), basis_xform(o.y), xform(o.origin)};
    }

    constexpr float determinant() const { return x.x * y.y - x.y * y.x; }

    /// Inverse of an affine transform; a degenerate one inverts to identity.
    Transform2D affine_inverse() const {
        float det = determinant();
        if (det == 0.0f) {
            return {};
        }
        float idet = 1.0f / det;
        Vec2 ix{y.y * idet, -x.y * idet};
        Vec2 iy{-y.x * idet, x.x * idet};
        Transform2D inv{ix, iy, {}};
        inv.origin = -inv.basis_xform(origin);
        return inv;
    }

    float get_rotation() const { return x.angle(); }
    Vec2 get_scale() const {
        float sign = determinant() < 0.0f ? -1.0f : 1.0f;
        return {x.length(), y.length() * sign};
    }
};

}  // namespace kv
