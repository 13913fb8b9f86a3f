/*
 * Connects the game with the web page around it, in both directions. Going out, `BrowserPage`
 * calls small JavaScript functions that first check whether the browser or the page offers the
 * feature; in other builds these requests do nothing. Coming in, exported C functions turn the
 * page's touches, keys, text and visibility changes into SDL events, so they arrive through SDL's
 * queue. `describe` answers questions about scene nodes and needs a tree from `attach` first.
 */
#include "engine/platform/BrowserPage.h"

#include <SDL.h>

#include <algorithm>
#include <cstddef>

#include "engine/io/Json.h"
#include "engine/render/Window.h"
#include "engine/scene/CanvasItem.h"
#include "engine/scene/SceneTree.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/LineEdit.h"
#include "engine/ui/TextureRect.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// Both a browser without `navigator.vibrate` and one that refuses the request give 0.
EM_JS(int, kv_web_vibrate, (int msec),
      { return navigator.vibrate ? (navigator.vibrate(msec) ? 1 : 0) : 0; });

// 1 means that the page has the hook, whatever the hook then does.
EM_JS(int, kv_web_leave, (), {
    if (!Module.kvLeave) {
        return 0;
    }
    Module.kvLeave();
    return 1;
});

// The arguments are addresses in the program's memory, so `UTF8ToString` has to turn them into
// JavaScript strings for the page.
EM_JS(int, kv_web_share, (const char* path, const char* title, const char* text), {
    return Module.kvShare &&
                   Module.kvShare(UTF8ToString(path), UTF8ToString(title), UTF8ToString(text))
               ? 1
               : 0;
});

EM_JS(void, kv_web_keyboard, (int shown), {
    if (Module.kvKeyboard) {
        Module.kvKeyboard(shown != 0);
    }
});
// Keeps the linker from dropping functions that no C++ code calls, and exports them to JavaScript.
#define KV_EXPORT EMSCRIPTEN_KEEPALIVE
#else
#define KV_EXPORT
#endif

namespace kv {

bool BrowserPage::is_in_browser() {
#ifdef __EMSCRIPTEN__
    return true;
#else
    return false;
#endif
}

PixelRect BrowserPage::safe_area(const Window& window) {
    // The page keeps the canvas itself inside the screen's safe area (its CSS insets),
    // so all of the canvas is safe.
    return window.get_safe_area();
}

bool BrowserPage::vibrate([[maybe_unused]] int msec) {
#ifdef __EMSCRIPTEN__
    return kv_web_vibrate(msec) != 0;
#else
    return false;
#endif
}

bool BrowserPage::leave() {
#ifdef __EMSCRIPTEN__
    return kv_web_leave() != 0;
#else
    return false;
#endif
}

bool BrowserPage::share([[maybe_unused]] const std::string& image_path,
                        [[maybe_unused]] const std::string& title,
                        [[maybe_unused]] const std::string& text) {
#ifdef __EMSCRIPTEN__
    return kv_web_share(image_path.c_str(), title.c_str(), text.c_str()) != 0;
#else
    return false;
#endif
}

void BrowserPage::show_keyboard([[maybe_unused]] bool shown) {
#ifdef __EMSCRIPTEN__
    kv_web_keyboard(shown ? 1 : 0);
#endif
}

namespace {

SceneTree*& attached_tree() {
    static SceneTree* tree = nullptr;
    return tree;
}

}  // namespace

// The tree isn't owned: pass nullptr before it is destroyed, or `describe` would follow a dangling
// pointer.
void BrowserPage::attach(SceneTree* tree) {
    attached_tree() = tree;
}

// Each answer has `exists` and `paused`; the other keys need a node that was found, and most
// depend on its type.
std::string BrowserPage::describe(const std::string& path) {
    Json out;
    SceneTree* tree = attached_tree();
    Node* node =
        tree && tree->get_root() ? tree->get_root()->get_node_or_null(NodePath(path)) : nullptr;
    out["exists"] = node != nullptr;
    out["paused"] = tree && tree->is_paused();
    if (!node) {
        return to_json_text(out);
    }
    if (auto* item = dynamic_cast<CanvasItem*>(node)) {
        out["visible"] = item->is_visible_in_tree();
        Vec2 screen = item->get_global_transform_with_canvas().origin;
        out["screen"] = {screen.x, screen.y};
        Vec2 position = item->get_global_transform().origin;
        out["position"] = {position.x, position.y};
    }
    // The first matching type wins, so an answer holds `text` or `texture`, not both; a picture
    // without a texture adds neither.
    if (auto* label = dynamic_cast<Label*>(node)) {
        out["text"] = label->get_text();
    } else if (auto* button = dynamic_cast<Button*>(node)) {
        out["text"] = button->get_text();
    } else if (auto* field = dynamic_cast<LineEdit*>(node)) {
        out["text"] = field->get_text();
    } else if (auto* picture = dynamic_cast<TextureRect*>(node);
               picture && picture->get_texture()) {
        out["texture"] = picture->get_texture()->get_name();
    }
    Json children = Json::array();
    for (Node* child : node->get_children()) {
        children.push_back(child->get_name());
    }
    out["children"] = std::move(children);
    return to_json_text(out);
}

}  // namespace kv

namespace {

// SDL copies the event into its queue, so a local one will do. Events that come while SDL's event
// system isn't running are dropped.
void push_event(SDL_Event event) {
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

// `phase` is 0 for down, 1 for a move, 2 for up and 3 for a cancel. SDL's finger coordinates are
// fractions of the window, 0 to 1, so `x` and `y` must be too.
extern "C" KV_EXPORT void kv_web_touch(int phase, int finger, float x, float y) {
    SDL_Event event{};
    event.type = phase == 0 ? SDL_FINGERDOWN : phase == 1 ? SDL_FINGERMOTION : SDL_FINGERUP;
    event.tfinger.timestamp = SDL_GetTicks();
    event.tfinger.touchId = 1;  // the screen; any id but SDL's mouse-as-touch one
    event.tfinger.fingerId = finger;
    event.tfinger.x = x;
    event.tfinger.y = y;
    // Phase 3 is the browser's touchcancel: the finger is up, but it let go of nothing.
    // SDL has no cancel, so the lift carries pressure −1, which the window reads as one.
    event.tfinger.pressure = phase == 3 ? kv::Window::CANCELLED_PRESSURE : phase == 2 ? 0.0f : 1.0f;
    push_event(event);
}

extern "C" KV_EXPORT void kv_web_context_restored() {
    SDL_Event event{};
    event.type = SDL_RENDER_DEVICE_RESET;
    push_event(event);
}

extern "C" KV_EXPORT void kv_web_visibility(int hidden) {
    SDL_Event event{};
    event.type = hidden ? SDL_APP_WILLENTERBACKGROUND : SDL_APP_DIDENTERFOREGROUND;
    push_event(event);
}

extern "C" KV_EXPORT void kv_web_text(const char* utf8) {
    // An SDL text event holds a few bytes: the text goes in pieces, whole characters each.
    const std::string text = utf8 ? utf8 : "";
    // One byte stays free for the terminating zero.
    constexpr std::size_t room = sizeof(SDL_TextInputEvent::text) - 1;
    std::size_t from = 0;
    while (from < text.size()) {
        std::size_t to = std::min(text.size(), from + room);
        // Bytes of the form 10xxxxxx continue a UTF-8 character, so the cut moves back to a
        // character's first byte. With room for 31 bytes and a three-byte character starting at
        // byte 30, `to` goes from 31 to 30 and that character opens the next piece.
        while (to < text.size() && to > from &&
               (static_cast<unsigned char>(text[to]) & 0xC0) == 0x80) {
            --to;
        }
        SDL_Event event{};
        event.type = SDL_TEXTINPUT;
        event.text.timestamp = SDL_GetTicks();
        // `copy` writes no terminator; the zeroed event supplies it.
        text.copy(event.text.text, to - from, from);
        push_event(event);
        from = to;
    }
}

extern "C" KV_EXPORT void kv_web_key(int key) {
    if (key != SDLK_BACKSPACE && key != SDLK_RETURN) {
        return;
    }
    SDL_Event event{};
    event.key.keysym.sym = key;
    event.key.keysym.scancode = key == SDLK_RETURN ? SDL_SCANCODE_RETURN : SDL_SCANCODE_BACKSPACE;
    // The release follows the press at once, so the key doesn't stay down.
    for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
        event.type = type;
        event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.key.timestamp = SDL_GetTicks();
        push_event(event);
    }
}

// The pointer is good until the next call, which overwrites the static string, so the page has to
// copy the text before asking again.
extern "C" KV_EXPORT const char* kv_web_node(const char* path) {
    static std::string answer;
    answer = kv::BrowserPage::describe(path ? path : "");
    return answer.c_str();
}
