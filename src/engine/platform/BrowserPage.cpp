/*
 * Asks the browser for safe insets and vibration, and turns the page's back and visibility calls
 * into SDL events. Off the web the queries fall back to the window's own answer or to false, and
 * the exported functions remain plain C functions.
 */
#include "engine/platform/BrowserPage.h"

#include <SDL.h>

#include <algorithm>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// The page keeps an invisible element padded by env(safe-area-inset-*).
EM_JS(int, kv_web_safe_inset, (int side), {
    var probe = document.getElementById('safe-area');
    if (!probe) {
        return 0;
    }
    var style = getComputedStyle(probe);
    var css = [style.paddingTop, style.paddingRight, style.paddingBottom, style.paddingLeft][side];
    return Math.round((parseFloat(css) || 0) * (window.devicePixelRatio || 1));
});

EM_JS(int, kv_web_vibrate, (int msec), {
    return navigator.vibrate ? (navigator.vibrate(msec) ? 1 : 0) : 0;
});
// Only page scripts call these functions, so the linker would otherwise drop them as unused.
#define KV_EXPORT EMSCRIPTEN_KEEPALIVE
#else
#define KV_EXPORT
#endif

namespace kv {

PixelRect BrowserPage::safe_area(const Window& window) {
#ifdef __EMSCRIPTEN__
    const PixelSize size = window.get_size();
    const int top = kv_web_safe_inset(0), right = kv_web_safe_inset(1);
    const int bottom = kv_web_safe_inset(2), left = kv_web_safe_inset(3);
    // A 1000x2000 window with insets 90 at the top and 60 at the bottom gives {0, 90, 1000, 1850};
    // insets larger than the window give 0, not a negative size.
    return {left, top, std::max(0, size.width - left - right),
            std::max(0, size.height - top - bottom)};
#else
    return window.get_safe_area();
#endif
}

bool BrowserPage::vibrate([[maybe_unused]] int msec) {
#ifdef __EMSCRIPTEN__
    return kv_web_vibrate(msec) != 0;
#else
    return false;
#endif
}

}  // namespace kv

namespace {

void push_event(SDL_Event event) {
    // The page may call before SDL's events are up; such an event is dropped.
    if (SDL_WasInit(SDL_INIT_EVENTS)) {
        SDL_PushEvent(&event);
    }
}

}  // namespace

extern "C" KV_EXPORT void kv_web_back() {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.state = SDL_PRESSED;
    event.key.keysym.sym = SDLK_AC_BACK;
    event.key.keysym.scancode = SDL_SCANCODE_AC_BACK;
    push_event(event);
}

extern "C" KV_EXPORT void kv_web_visibility(int hidden) {
    SDL_Event event{};
    event.type = hidden ? SDL_APP_WILLENTERBACKGROUND : SDL_APP_DIDENTERFOREGROUND;
    push_event(event);
}
