#pragma once

#include <cmath>

#include "engine/core/PortableMath.h"

namespace kv {

/// A 2D vector of 32-bit reals. Design units, y grows downward; angles in
/// radians, clockwise on screen positive (atan2(y, x)).
struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2(double x_, double y_) : x(static_cast<float>(x_)), y(static_cast<float>(y_)) {}
    constexpr Vec2(int x_, int y_) : x(static_cast<float>(x_)), y(static_cast<float>(y_)) {}

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(Vec2 o) const { return {x * o.x, y * o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2 operator*(double s) const {
        return {static_cast<float>(x * s), static_cast<float>(y * s)};
    }
    Vec2 operator/(double s) const {
        return {static_cast<float>(x / s), static_cast<float>(y / s)};
    }
    Vec2& operator+=(Vec2 o) { return *this = *this + o; }
    Vec2& operator-=(Vec2 o) { return *this = *this - o; }
    Vec2& operator*=(float s) { return *this = *this * s; }
    Vec2& operator/=(float s) { return *this = *this / s; }
    constexpr bool operator==(const Vec2& o) const = default;

    float length() const { return std::sqrt(x * x + y * y); }
    constexpr float length_squared() const { return x * x + y * y; }
    /// Unit vector along this one; the zero vector stays zero.
    Vec2 normalized() const {
        float l = length();
        return l == 0.0f ? Vec2{} : Vec2{x / l, y / l};
    }
    /// Angle of the vector, atan2(y, x). Trigonometry here is the portable kind:
    /// flights turn through it and must come out the same on every processor.
    float angle() const { return static_cast<float>(portable::atan2(y, x)); }
    Vec2 rotated(float phi) const {
        const Vec2 u = from_angle(phi);
        return {x * u.x - y * u.y, x * u.y + y * u.x};
    }
    constexpr float dot(Vec2 o) const { return x * o.x + y * o.y; }
    constexpr float cross(Vec2 o) const { return x * o.y - y * o.x; }
    float distance_to(Vec2 o) const { return (o - *this).length(); }
    constexpr float distance_squared_to(Vec2 o) const { return (o - *this).length_squared(); }
    /// Angle of the line from `o` to this point: atan2(y - o.y, x - o.x).
    float angle_to_point(Vec2 o) const { return (*this - o).angle(); }
    Vec2 linear_interpolate(Vec2 to, float t) const { return *this + (to - *this) * t; }
    /// Same direction, length capped at `len`.
    Vec2 clamped(float len) const {
        float l = length();
        return (l > len && l > 0.0f) ? *this * (len / l) : *this;
    }
    bool is_equal_approx(Vec2 o, float eps = 1e-5f) const {
        return std::fabs(x - o.x) <= eps && std::fabs(y - o.y) <= eps;
    }
    static Vec2 from_angle(float phi) {
        double s = 0.0;
        double c = 0.0;
        portable::sincos(phi, s, c);
        return {c, s};
    }
};

inline Vec2 operator*(float s, Vec2 v) {
    return v * s;
}
inline Vec2 operator*(double s, Vec2 v) {
    return v * s;
}

}  // namespace kv
