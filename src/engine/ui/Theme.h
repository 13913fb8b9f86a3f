#pragma once

#include "engine/core/Color.h"
#include "engine/core/Rect2.h"

namespace kv {

class Canvas;

/// The look the interface controls read: colours, corner radii and text sizes
/// (design units). The game owns its theme and installs it with `set`; until
/// then controls draw with a plain default. The drawing helpers build the
/// raised "candy" shapes the controls are made of.
struct Theme {
    Color text = colors::WHITE;
    Color text_dark = Color::hex(0x202020);
    Color text_muted = Color::hex(0xb0b0b0);
    Color text_outline = Color::hex(0x000000, 0.85f);

    Color button = Color::hex(0x4f7dff);
    Color button_light = Color::hex(0x7fa4ff);
    Color button_shadow = Color::hex(0x22307e);
    Color disabled = Color::hex(0x6a6a6a);
    Color disabled_light = Color::hex(0x888888);
    Color disabled_shadow = Color::hex(0x3c3c3c);

    Color accent = Color::hex(0x38d9ff);
    Color accent_light = Color::hex(0x9cf0ff);
    Color warm = Color::hex(0xffc23d);

    Color panel = Color::hex(0x262626, 0.96f);
    Color panel_border = Color::hex(0x808080, 0.75f);
    Color track = Color::hex(0x101010, 0.9f);
    Color track_border = Color::hex(0x505050, 0.8f);
    Color field = Color::hex(0xf4f4f4);
    Color shade = Color::hex(0x000000, 0.35f);

    float radius = 22.0f;
    float panel_radius = 30.0f;
    float font_size = 34.0f;
    float small_font_size = 28.0f;
    /// How far a raised shape stands above its shadow.
    float depth = 7.0f;
    /// The smallest square a finger hits reliably: a smaller button takes touches on a
    /// square this big about its middle (0: on its rectangle only).
    float min_touch_size = 0.0f;

    /// The installed theme (the default one when none is installed).
    static const Theme& get();
    /// Installs `theme` (kept by the caller, which must outlive its use); nullptr restores
    /// the default.
    static void set(const Theme* theme);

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
