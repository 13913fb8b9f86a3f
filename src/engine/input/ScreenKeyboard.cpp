#include "engine/input/ScreenKeyboard.h"

namespace kv {

namespace {
struct KeyboardState {
    ScreenKeyboard::Hook hook;
    bool shown = false;
};
KeyboardState& state() {
    static KeyboardState s;
    return s;
}
// The hook runs even when the state seems unchanged: the system may have
// hidden the keyboard behind our back (another call, the user dismissing it).
void set_shown(bool shown) {
    KeyboardState& s = state();
    s.shown = shown;
    if (s.hook) {
        s.hook(shown);
    }
}
}  // namespace

void ScreenKeyboard::set_hook(Hook hook) {
    state().hook = std::move(hook);
}
void ScreenKeyboard::show() {
    set_shown(true);
}
void ScreenKeyboard::hide() {
    set_shown(false);
}
bool ScreenKeyboard::is_shown() {
    return state().shown;
}

}  // namespace kv
