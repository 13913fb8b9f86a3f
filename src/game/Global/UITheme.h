#pragma once

#include "engine/core/Color.h"
#include "engine/render/TextStyle.h"
#include "engine/ui/Theme.h"

namespace kv {

/// The game's look, in one place: the palette the engine controls draw with (the
/// Theme part) and the game's own colours and text styles. One instance lives for
/// the whole run; `install` makes it the controls' theme (UIHandler does so when it
/// starts). Screens take every colour and text style from here.
class UITheme : public Theme {
  public:
    UITheme();

    // --- the game's own colours ------------------------------------------------
    Color gold = Color::hex(0xffd23f);
    Color gold_dark = Color::hex(0xb7791f);
    Color star_white = Color::hex(0xf4f6ff);
    Color coin = Color::hex(0xffc23d);
    Color success = Color::hex(0x4ee08a);
    Color danger = Color::hex(0xff5470);
    Color shade_behind_popup = Color::hex(0x05061a, 0.62f);
    Color backdrop_top = Color::hex(0x141a4d);
    Color backdrop_bottom = Color::hex(0x05061a);

    // --- text styles (sizes in design units) ------------------------------------
    TextStyle title;    ///< screen titles and popup headings
    TextStyle heading;  ///< panel headings
    TextStyle body;     ///< running text
    TextStyle caption;  ///< small labels under icons
    TextStyle number;   ///< counters (coins, level numbers)
    /// Debug builds: the developer tools' messages (red) and frame rate (black).
    TextStyle developer_message;
    TextStyle frame_rate;

    /// The game's theme.
    static const UITheme& get();
    /// Makes it the theme the engine controls draw with.
    static void install();
};

}  // namespace kv
