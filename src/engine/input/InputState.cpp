#include "engine/input/InputState.h"

namespace kv {

void InputState::feed(const InputEvent& e, std::uint64_t frame) {
    frame_ = frame;
    // Only finger 0 and the mouse move the pointer that game objects read.
    if (e.is_mouse() || (e.is_touch() && e.finger == 0)) {
        pointer_ = e.position;
    }
    if (e.is_action_pressed("Click")) {
        click_held_ = true;
        click_pressed_frame_ = frame;
    } else if (e.is_action_released("Click")) {
        click_held_ = false;
        // A cancelled touch ends the hold, but no release happened.
        if (!e.cancelled) {
            click_released_frame_ = frame;
        }
    }
}

bool InputState::is_action_pressed(const std::string& action) const {
    return action == "Click" && click_held_;
}

bool InputState::is_action_just_pressed(const std::string& action) const {
    return action == "Click" && click_pressed_frame_ == frame_;
}

bool InputState::is_action_just_released(const std::string& action) const {
    return action == "Click" && click_released_frame_ == frame_;
}

}  // namespace kv
