#pragma once

#include <string>

#include "engine/render/Window.h"

namespace kv {

class SceneTree;

/// The web page around the game in a browser build. The page forwards its back
/// button, its hiding, the touches on the canvas, what is typed on the phone's
/// keyboard and a restored WebGL context (web/page/kelvora-page.js calls kv_web_back,
/// kv_web_visibility, kv_web_touch, kv_web_text, kv_web_key and
/// kv_web_context_restored), which reach the game as SDL events: the back request, the
/// app going to the background and coming back, fingers, text, keys and a renderer
/// reset. Off the web every query answers as the desktop does.
class BrowserPage {
  public:
    /// True in the browser build (no threads; the page keeps the files and paces the frames).
    static bool is_in_browser();
    /// The part of `window` clear of notches and system bars (the page keeps its canvas
    /// inside the CSS safe area, so in a browser that is the whole canvas).
    static PixelRect safe_area(const Window& window);
    /// Vibrates where the browser can; false when it cannot (or off the web).
    static bool vibrate(int msec);
    /// Quitting in a browser: a page cannot close itself, so it goes back to the page
    /// before it, if any, and the game runs on meanwhile; false off the web.
    static bool leave();
    /// Hands the picture (a PNG file), its title and the words to the browser's share
    /// sheet (where it has none, the picture is downloaded); false off the web.
    static bool share(const std::string& image_path, const std::string& title,
                      const std::string& text);
    /// Shows or hides the phone's keyboard: a phone shows it only for a focused text
    /// field of the page, so the page focuses one of its own (off the web: nothing).
    static void show_keyboard(bool shown);

    /// The tree the page may look into (nullptr: none).
    static void attach(SceneTree* tree);
    /// What the page (and its browser test) can see of the node at `path` from the
    /// root, as JSON: {"exists", "visible", "screen": [x, y] in design units,
    /// "position": [x, y] on its canvas (the level's world for level items),
    /// "text" (labels, buttons and text fields), "texture" (the picture's name, of pictures),
    /// "children": [names], "paused"}.
    static std::string describe(const std::string& path);
};

}  // namespace kv

extern "C" {
/// The page's back button or gesture: queues the back request.
void kv_web_back();
/// A finger on the canvas went down (phase 0), moved (1), up (2) or was taken by the
/// browser (3, touchcancel: up without letting go of anything) at (x, y), as fractions
/// of the canvas's width and height.
void kv_web_touch(int phase, int finger, float x, float y);
/// The page's WebGL context was lost and is restored: the renderer starts anew.
void kv_web_context_restored();
/// The page was hidden (1) or shown again (0).
void kv_web_visibility(int hidden);
/// Text typed on the page's keyboard (UTF-8).
void kv_web_text(const char* utf8);
/// A key of the page's keyboard that is no text: Backspace (8) or Return (13).
void kv_web_key(int key);
/// BrowserPage::describe, for the page's scripts.
const char* kv_web_node(const char* path);
}
