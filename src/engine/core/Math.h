/*
 * Small numeric helpers for signs, blending, angle units, wrapping and tolerant comparison.
 */
#pragma once

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kv {

inline constexpr double PI = std::numbers::pi;
inline constexpr double TAU = 2.0 * std::numbers::pi;

template <class T>
constexpr T sign(T v) {
    return v > T(0) ? T(1) : (v < T(0) ? T(-1) : T(0));
}

template <class T>
constexpr T lerp(T a, T b, double t) {
    // t is not clamped, and an integer T truncates: lerp(0, 5, 0.5) gives 2.
    return static_cast<T>(a + (b - a) * t);
}

inline double deg2rad(double d) {
    return d * PI / 180.0;
}
inline double rad2deg(double r) {
    return r * 180.0 / PI;
}

/// Wraps `v` into [0, m) for a positive m.
inline double fposmod(double v, double m) {
    double r = std::fmod(v, m);
    // fmod keeps the sign of v: for v = -1, m = 4 it gives -1, returned as 3.
    return r < 0.0 ? r + m : r;
}

inline bool is_equal_approx(double a, double b, double eps = 1e-6) {
    return std::fabs(a - b) <= eps;
}

}  // namespace kv
