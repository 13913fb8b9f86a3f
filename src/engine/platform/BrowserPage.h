#pragma once

#include "engine/render/Window.h"

namespace kv {

/// The web page around the game in a browser build. The page forwards its back
/// button and its hiding (web/page/kelvora-page.js calls kv_web_back and
/// kv_web_visibility), which reach the game as SDL events: the back request,
/// and the app going to the background and coming back. Off the web every
/// query answers as the desktop does.
class BrowserPage {
  public:
    /// The part of `window` clear of notches and system bars: the page's CSS
    /// safe-area insets in canvas pixels (off the web: the window's own answer).
    static PixelRect safe_area(const Window& window);
    /// Vibrates where the browser can; false when it cannot (or off the web).
    static bool vibrate(int msec);
};

}  // namespace kv

extern "C" {
/// The page's back button or gesture: queues the back request.
void kv_web_back();
/// The page was hidden (1) or shown again (0).
void kv_web_visibility(int hidden);
}
