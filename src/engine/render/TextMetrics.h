#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Vec2.h"
#include "engine/render/TextStyle.h"

namespace kv {

/// Text measuring without a window (controls lay out before they draw).
/// Uses the game font (<assets>/fonts/game.ttf, else fallback.ttf) at the
/// style's size in design units. Without any font, a fixed-width estimate.
class TextMetrics {
  public:
    /// Width of one line (no wrapping, '\n' ignored) in design units.
    static float line_width(std::string_view line, float size);
    /// Distance between baselines of two lines.
    static float line_height(float size, float line_spacing = 1.0f);
    /// Lines after breaking at '\n' and, when `wrap_width` > 0, at spaces to
    /// fit; a word longer than the width is broken between characters. A tab counts
    /// as a space.
    static std::vector<std::string> layout_lines(std::string_view text, float size,
                                                 float wrap_width);
    /// Size of the laid-out block.
    static Vec2 measure(std::string_view text, const TextStyle& style, float wrap_width = 0.0f);
};

}  // namespace kv
