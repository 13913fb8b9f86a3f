/*
 * Holds a four-part float colour with componentwise arithmetic, usable in constant expressions
 * apart from interpolation. Nothing here clamps, so results may leave 0..1.
 */
#pragma once

#include <cstdint>

namespace kv {

/// A colour with real components in 0..1 (may exceed 1 for over-bright modulation).
struct Color {
    float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

    constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    constexpr Color operator+(const Color& o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    constexpr Color operator-(const Color& o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
    // Scales alpha as well; use with_alpha to set opacity alone.
    constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    constexpr bool operator==(const Color& o) const = default;

    constexpr Color with_alpha(float alpha) const { return {r, g, b, alpha}; }
    // A t outside 0..1 goes past the end colours.
    Color linear_interpolate(const Color& to, float t) const { return *this + (to - *this) * t; }

    /// From 0xRRGGBB or 0xRRGGBBAA-style bytes.
    static constexpr Color from_rgba8(std::uint8_t r8, std::uint8_t g8, std::uint8_t b8,
                                      std::uint8_t a8 = 255) {
        return {r8 / 255.0f, g8 / 255.0f, b8 / 255.0f, a8 / 255.0f};
    }
    static constexpr Color hex(std::uint32_t rgb, float alpha = 1.0f) {
        // 0xFF8000 gives red 1, green 128/255 (about 0.502) and blue 0. Bits above the low 24 are
        // ignored; alpha comes from its own argument.
        return {((rgb >> 16) & 0xff) / 255.0f, ((rgb >> 8) & 0xff) / 255.0f, (rgb & 0xff) / 255.0f,
                alpha};
    }
};

namespace colors {
inline constexpr Color WHITE{1, 1, 1, 1};
inline constexpr Color BLACK{0, 0, 0, 1};
// White rather than black underneath, so a blend between this and WHITE changes alpha alone.
inline constexpr Color TRANSPARENT{1, 1, 1, 0};
}  // namespace colors

}  // namespace kv
