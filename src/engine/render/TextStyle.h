#pragma once

#include "engine/core/Color.h"
#include "engine/core/Vec2.h"

namespace kv {

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Center, Bottom };

/// How text is drawn. Sizes are in design units: `size` is the font's em
/// size (its point size at one pixel per design unit).
struct TextStyle {
    float size = 32.0f;
    Color color = colors::WHITE;
    HAlign align = HAlign::Left;
    VAlign valign = VAlign::Top;
    /// Break lines at spaces to fit the box width.
    bool wrap = false;
    /// Outline around every glyph (legibility over space); 0 = none.
    float outline_size = 0.0f;
    Color outline_color = Color{0.0f, 0.0f, 0.0f, 0.85f};
    /// Drop shadow offset; zero = none.
    Vec2 shadow_offset;
    Color shadow_color = Color{0.0f, 0.0f, 0.0f, 0.6f};
    /// Multiplies the font's line height.
    float line_spacing = 1.0f;
};

}  // namespace kv
