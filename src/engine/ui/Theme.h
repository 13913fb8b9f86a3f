#pragma once

#include "engine/core/Color.h"
#include "engine/core/Rect2.h"

namespace kv {

class Canvas;

/// The look shared by the interface controls: colours of a friendly, bright
/// interface over deep space, corner radii and text sizes (design units), and
/// the drawing of the raised "candy" shapes the controls are made of.
struct Theme {
    static constexpr Color TEXT = Color::hex(0xffffff);
    static constexpr Color TEXT_DARK = Color::hex(0x1b1d3a);
    static constexpr Color TEXT_MUTED = Color::hex(0xb8bfe6);
    static constexpr Color TEXT_OUTLINE = Color::hex(0x11143a, 0.9f);

    static constexpr Color BUTTON = Color::hex(0x4f7dff);
    static constexpr Color BUTTON_LIGHT = Color::hex(0x7fa4ff);
    static constexpr Color BUTTON_SHADOW = Color::hex(0x22307e);
    static constexpr Color DISABLED = Color::hex(0x666d8c);
    static constexpr Color DISABLED_LIGHT = Color::hex(0x80879f);
    static constexpr Color DISABLED_SHADOW = Color::hex(0x3a3f57);

    static constexpr Color ACCENT = Color::hex(0x38d9ff);
    static constexpr Color ACCENT_LIGHT = Color::hex(0x9cf0ff);
    static constexpr Color WARM = Color::hex(0xffc23d);

    static constexpr Color PANEL = Color::hex(0x1d2150, 0.96f);
    static constexpr Color PANEL_BORDER = Color::hex(0x6f7dff, 0.75f);
    static constexpr Color TRACK = Color::hex(0x0c0f2e, 0.9f);
    static constexpr Color TRACK_BORDER = Color::hex(0x4a55b8, 0.8f);
    static constexpr Color FIELD = Color::hex(0xf4f6ff);
    static constexpr Color SHADE = Color::hex(0x000000, 0.35f);

    static constexpr float RADIUS = 22.0f;
    static constexpr float PANEL_RADIUS = 30.0f;
    static constexpr float FONT_SIZE = 34.0f;
    static constexpr float SMALL_FONT_SIZE = 28.0f;
    /// How far a raised shape stands above its shadow.
    static constexpr float DEPTH = 7.0f;

    /// A raised, glossy rounded shape filling `rect` (its shadow included);
    /// pressed, it sinks onto its shadow.
    static void draw_raised(Canvas& canvas, Rect2 rect, float radius, Color body, Color light,
                            Color shadow, bool pressed);
    /// A rounded card with a border ring and a soft drop shadow.
    static void draw_card(Canvas& canvas, Rect2 rect, float radius, Color fill, Color border,
                          float border_width);
    /// A rounded sunken groove (slider and progress tracks, fields).
    static void draw_groove(Canvas& canvas, Rect2 rect, float radius, Color fill, Color border);
};

}  // namespace kv
