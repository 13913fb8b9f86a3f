#pragma once

#include <optional>
#include <string>

#include "engine/core/Vec2.h"

namespace kv {

/// One input event, positions in design units of the viewport (screen space).
/// The action "Click" is the left mouse button and finger 0.
struct InputEvent {
    enum class Type {
        TouchPress,
        TouchRelease,
        TouchDrag,
        MouseButton,
        MouseMotion,
        Key,
        Back,
        TextInput,
        FileDrop  ///< a file dropped on the window (desktop); `text` holds its path
    };

    Type type = Type::MouseMotion;
    Vec2 position;   ///< pointer position (touch or mouse)
    Vec2 relative;   ///< motion since the previous event of this pointer
    int finger = 0;  ///< touch finger index
    int button = 0;  ///< mouse button: 1 left, 2 middle, 3 right, 4/5 wheel
    bool pressed = false;
    int keycode = 0;     ///< key events: SDL keycode value
    bool echo = false;   ///< key repeat
    bool ctrl = false;   ///< key events: a Control (or Command) key is held
    bool shift = false;  ///< key events: a Shift key is held
    std::string text;    ///< TextInput: UTF-8 text typed (on-screen or real keyboard)
    bool handled = false;
    /// TouchRelease: the system or the browser took the touch (a call, a gesture): the
    /// finger is up, but nothing it was doing may complete (no launch, no button press).
    bool cancelled = false;

    static constexpr int MOUSE_LEFT = 1;
    static constexpr int MOUSE_RIGHT = 3;
    static constexpr int MOUSE_WHEEL_UP = 4;
    static constexpr int MOUSE_WHEEL_DOWN = 5;

    bool is_touch() const {
        return type == Type::TouchPress || type == Type::TouchRelease || type == Type::TouchDrag;
    }
    bool is_mouse() const { return type == Type::MouseButton || type == Type::MouseMotion; }
    /// Has a pointer position (touch or mouse).
    bool is_pointer() const { return is_touch() || is_mouse(); }
    bool is_motion() const { return type == Type::TouchDrag || type == Type::MouseMotion; }

    /// True for a press of the action's inputs ("Click": left button or finger 0).
    bool is_action_pressed(const std::string& action) const;
    bool is_action_released(const std::string& action) const;
    /// Press or release of the action's inputs.
    bool is_action(const std::string& action) const;

    /// The event as touch: itself for a touch; for the mouse, the left button's
    /// press and release and the motions while `left_held` as finger 0, so one
    /// handler serves fingers and the desktop mouse. Nothing for other events.
    static std::optional<InputEvent> as_touch(const InputEvent& e, bool left_held);

    static InputEvent touch_press(Vec2 p, int finger = 0);
    static InputEvent touch_release(Vec2 p, int finger = 0);
    static InputEvent touch_cancel(Vec2 p, int finger = 0);
    static InputEvent touch_drag(Vec2 p, Vec2 rel = {}, int finger = 0);
    static InputEvent mouse_button(Vec2 p, int button, bool pressed);
    static InputEvent mouse_motion(Vec2 p, Vec2 rel = {});
    static InputEvent key(int keycode, bool pressed, bool echo = false);
    static InputEvent back();
    static InputEvent text_input(std::string text);
    static InputEvent file_drop(std::string path);
};

}  // namespace kv
