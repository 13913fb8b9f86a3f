/*
 * Fills in the one palette and set of text styles that the game draws with. The constructor sets
 * the colours first and derives the styles from them through one helper. The first call of get
 * builds the instance, and install hands its address to the engine.
 */
#include "game/Global/UITheme.h"

namespace kv {

namespace {

// Centres the text both ways and leaves wrap at its default, so a style for long text turns it on
// afterwards.
TextStyle style(float size, Color color, float outline, Color outline_color) {
    TextStyle s;
    s.size = size;
    s.color = color;
    s.align = HAlign::Center;
    s.valign = VAlign::Center;
    s.outline_size = outline;
    s.outline_color = outline_color;
    return s;
}

}  // namespace

UITheme::UITheme() {
    // Bright, friendly controls that read over deep space at arm's length.
    text = Color::hex(0xffffff);
    text_dark = Color::hex(0x1b1d3a);
    text_muted = Color::hex(0xb8bfe6);
    text_outline = Color::hex(0x11143a, 0.9f);
    button = Color::hex(0x4f7dff);
    button_light = Color::hex(0x7fa4ff);
    button_shadow = Color::hex(0x22307e);
    disabled = Color::hex(0x666d8c);
    disabled_light = Color::hex(0x80879f);
    disabled_shadow = Color::hex(0x3a3f57);
    accent = Color::hex(0x38d9ff);
    accent_light = Color::hex(0x9cf0ff);
    warm = Color::hex(0xffc23d);
    panel = Color::hex(0x1d2150, 0.96f);
    panel_border = Color::hex(0x6f7dff, 0.75f);
    track = Color::hex(0x0c0f2e, 0.9f);
    track_border = Color::hex(0x4a55b8, 0.8f);
    field = Color::hex(0xf4f6ff);
    shade = Color::hex(0x000000, 0.35f);
    // 48 dp on the smallest phone we fit, 360 dp wide: the design's 720 units at 2 a dp.
    min_touch_size = 96.0f;

    // The styles copy text, text_muted and text_outline, so these must be set by now; gold already
    // has its value from the header's initialiser.
    title = style(64.0f, text, 6.0f, text_outline);
    heading = style(46.0f, text, 5.0f, text_outline);
    body = style(34.0f, text, 3.0f, text_outline);
    body.wrap = true;
    caption = style(26.0f, text_muted, 3.0f, text_outline);
    number = style(40.0f, gold, 4.0f, text_outline);
    developer_message = style(40.0f, Color::hex(0xff0000), 2.0f, Color::hex(0xffffff, 0.8f));
    developer_message.wrap = true;
    frame_rate = style(40.0f, Color::hex(0x000000), 2.0f, Color::hex(0xffffff, 0.8f));
}

const UITheme& UITheme::get() {
    // A static local stays at one address until the program exits, so the pointer given to
    // Theme::set stays valid.
    static const UITheme theme;
    return theme;
}

void UITheme::install() {
    Theme::set(&get());
}

}  // namespace kv
