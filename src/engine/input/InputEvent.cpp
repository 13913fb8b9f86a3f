/*
 * Builds input events and answers questions about them. The factories start from a default event
 * and set just the fields their type needs, so the rest keep their defaults. The action queries
 * first match the name and source, then tell press from release. as_touch turns left-button mouse
 * input into finger 0 events through the same factories.
 */
#include "engine/input/InputEvent.h"

namespace kv {

namespace {
bool is_click_source(const InputEvent& e) {
    if (e.type == InputEvent::Type::MouseButton) {
        return e.button == InputEvent::MOUSE_LEFT;
    }
    // Drags and mouse motion are not click sources, so they match no action.
    if (e.type == InputEvent::Type::TouchPress || e.type == InputEvent::Type::TouchRelease) {
        return e.finger == 0;
    }
    return false;
}
}  // namespace

bool InputEvent::is_action(const std::string& action) const {
    return action == "Click" && is_click_source(*this);
}

bool InputEvent::is_action_pressed(const std::string& action) const {
    if (!is_action(action)) {
        return false;
    }
    // The event type alone marks a touch press, while a mouse button uses one type for both
    // directions and needs the flag.
    return type == Type::TouchPress || (type == Type::MouseButton && pressed);
}

bool InputEvent::is_action_released(const std::string& action) const {
    if (!is_action(action)) {
        return false;
    }
    // A cancelled touch is also a TouchRelease, so it passes here; callers that complete something
    // on release must check `cancelled` too.
    return type == Type::TouchRelease || (type == Type::MouseButton && !pressed);
}

std::optional<InputEvent> InputEvent::as_touch(const InputEvent& e, bool left_held) {
    if (e.is_touch()) {
        return e;
    }
    // The converted event is a fresh one: finger defaults to 0, and flags such as `handled` are
    // not carried over. Presses and releases convert whatever `left_held` says.
    if (e.type == Type::MouseButton && e.button == MOUSE_LEFT) {
        return e.pressed ? touch_press(e.position) : touch_release(e.position);
    }
    if (e.type == Type::MouseMotion && left_held) {
        return touch_drag(e.position, e.relative);
    }
    // Other mouse buttons, the wheel, and motion without the left button end up here.
    return std::nullopt;
}

InputEvent InputEvent::touch_press(Vec2 p, int finger) {
    InputEvent e;
    e.type = Type::TouchPress;
    e.position = p;
    e.finger = finger;
    e.pressed = true;
    return e;
}

InputEvent InputEvent::touch_release(Vec2 p, int finger) {
    InputEvent e;
    e.type = Type::TouchRelease;
    e.position = p;
    e.finger = finger;
    return e;
}

InputEvent InputEvent::touch_cancel(Vec2 p, int finger) {
    InputEvent e = touch_release(p, finger);
    e.cancelled = true;
    return e;
}

InputEvent InputEvent::touch_drag(Vec2 p, Vec2 rel, int finger) {
    InputEvent e;
    e.type = Type::TouchDrag;
    e.position = p;
    e.relative = rel;
    e.finger = finger;
    return e;
}

InputEvent InputEvent::mouse_button(Vec2 p, int button, bool pressed) {
    InputEvent e;
    e.type = Type::MouseButton;
    e.position = p;
    e.button = button;
    e.pressed = pressed;
    return e;
}

InputEvent InputEvent::mouse_motion(Vec2 p, Vec2 rel) {
    InputEvent e;
    e.type = Type::MouseMotion;
    e.position = p;
    e.relative = rel;
    return e;
}

InputEvent InputEvent::key(int keycode, bool pressed, bool echo) {
    InputEvent e;
    e.type = Type::Key;
    e.keycode = keycode;
    e.pressed = pressed;
    e.echo = echo;
    return e;
}

InputEvent InputEvent::back() {
    InputEvent e;
    e.type = Type::Back;
    e.pressed = true;
    return e;
}

InputEvent InputEvent::text_input(std::string text) {
    InputEvent e;
    e.type = Type::TextInput;
    e.text = std::move(text);
    return e;
}

InputEvent InputEvent::file_drop(std::string path) {
    InputEvent e;
    e.type = Type::FileDrop;
    e.text = std::move(path);
    return e;
}

}  // namespace kv
