/*
 * Turns GUI input into press state and signals that derived buttons build on. A Click press sets
 * `held_` and `inside_`, motion updates `inside_`, and the release decides whether the press
 * counts. Drawing code reads the same flags through get_draw_mode. Hit tests go through the touch
 * area, which can be larger than the drawn rectangle.
 */
#include "engine/ui/BaseButton.h"

#include <algorithm>

#include "engine/ui/Theme.h"

namespace kv {

BaseButton::BaseButton(std::string name) : Control(std::move(name)) {}

void BaseButton::set_disabled(bool disabled) {
    disabled_ = disabled;
    if (disabled) {
        held_ = false;
        inside_ = false;
    }
}

bool BaseButton::is_pressed() const {
    return toggle_mode_ ? toggled_on_ : is_pressing();
}

void BaseButton::set_pressed(bool on) {
    // Setting the current value again emits nothing, so a `toggled` handler may write the state
    // back without looping.
    if (!toggle_mode_ || toggled_on_ == on) {
        return;
    }
    toggled_on_ = on;
    _toggled(on);
    toggled.emit(on);
}

Rect2 BaseButton::get_touch_area() const {
    const Vec2 size = get_size();
    const float least = Theme::get().min_touch_size;
    const Vec2 grown{std::max(size.x, least), std::max(size.y, least)};
    // Centres the grown area: a 40 by 100 button with a least side of 64 gives position (-12, 0)
    // and size (64, 100).
    return {(size - grown) * 0.5f, grown};
}

Rect2 BaseButton::get_touch_rect() const {
    const Rect2 area = get_touch_area();
    const Transform2D t = get_global_transform();
    const Vec2 a = t.xform(area.position);
    const Vec2 b = t.xform(area.end());
    // A mirroring transform swaps the corners; sorting each axis keeps the size from going
    // negative.
    const Vec2 lo{std::min(a.x, b.x), std::min(a.y, b.y)};
    const Vec2 hi{std::max(a.x, b.x), std::max(a.y, b.y)};
    return {lo, hi - lo};
}

bool BaseButton::has_point(Vec2 local) const {
    return get_touch_area().has_point(local);
}

ButtonDrawMode BaseButton::get_draw_mode() const {
    if (disabled_) {
        return ButtonDrawMode::Disabled;
    }
    // A held toggle button previews the state its release would give: one that is on looks Normal
    // while pressed.
    const bool down = toggle_mode_ ? (toggled_on_ != is_pressing()) : is_pressing();
    return down ? ButtonDrawMode::Pressed : ButtonDrawMode::Normal;
}

void BaseButton::_gui_input(InputEvent& event) {
    if (disabled_) {
        return;
    }
    if (event.is_action_pressed("Click")) {
        held_ = true;
        inside_ = true;
        event.handled = true;
        button_down.emit();
        return;
    }
    if (!held_) {
        return;
    }
    if (event.is_motion()) {
        // `held_` stays set when the pointer slides off, so sliding back makes the release count
        // again.
        inside_ = has_point(event.position);
        event.handled = true;
        return;
    }
    if (event.is_action_released("Click")) {
        const bool accepted = inside_ && has_point(event.position) && !event.cancelled;
        // Cleared before any signal, so handlers already see the button as no longer held.
        held_ = false;
        inside_ = false;
        event.handled = true;
        // Handlers may queue_free or disable this button; it lives until the frame ends.
        if (accepted) {
            if (toggle_mode_) {
                toggled_on_ = !toggled_on_;
                _toggled(toggled_on_);
                toggled.emit(toggled_on_);
            }
            _pressed();
            pressed.emit();
        }
        button_up.emit();
    }
}

void BaseButton::_gui_cancel() {
    if (held_) {
        held_ = false;
        inside_ = false;
        button_up.emit();
    }
}

}  // namespace kv
