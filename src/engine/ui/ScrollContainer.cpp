/*
 * Shows one content child through a window by placing it at the negated scroll values. Layout
 * passes, wheel steps and drags all end in place_content, after the scroll has been clamped to
 * limits worked out afresh from the current sizes. A drag starts from a Click press on the
 * container or from an intercepted press, and both go through start_drag, whose remembered origin
 * serves the motion events that follow.
 */
#include "engine/ui/ScrollContainer.h"

#include <algorithm>
#include <cmath>

namespace kv {

ScrollContainer::ScrollContainer(std::string name) : Container(std::move(name)) {
    set_mouse_filter(MouseFilter::Stop);
}

Control* ScrollContainer::get_content() const {
    const auto children = layout_children();
    return children.empty() ? nullptr : children.front();
}

Vec2 ScrollContainer::content_size() const {
    const Control* c = get_content();
    return c ? c->get_size() : Vec2{};
}

float ScrollContainer::get_max_h_scroll() const {
    return h_enabled_ ? std::max(0.0f, content_size().x - get_size().x) : 0.0f;
}

float ScrollContainer::get_max_v_scroll() const {
    return v_enabled_ ? std::max(0.0f, content_size().y - get_size().y) : 0.0f;
}

// A NaN or infinite request keeps the old scroll, because std::clamp would pass NaN through to the
// content's position. With content 900 wide in a 400 wide window, a request for 700 becomes 500
// and the content lands at x = -500.
void ScrollContainer::set_h_scroll(float v) {
    h_scroll_ = std::isfinite(v) ? std::clamp(v, 0.0f, get_max_h_scroll()) : h_scroll_;
    place_content();
}

void ScrollContainer::set_v_scroll(float v) {
    v_scroll_ = std::isfinite(v) ? std::clamp(v, 0.0f, get_max_v_scroll()) : v_scroll_;
    place_content();
}

void ScrollContainer::set_h_scroll_enabled(bool e) {
    h_enabled_ = e;
    // A disabled axis has a maximum of 0, so _sort also takes its scroll back to 0.
    sort_children();
}

void ScrollContainer::set_v_scroll_enabled(bool e) {
    v_enabled_ = e;
    sort_children();
}

void ScrollContainer::place_content() {
    if (Control* c = get_content()) {
        c->set_position({-h_scroll_, -v_scroll_});
    }
}

void ScrollContainer::_sort() {
    Control* c = get_content();
    if (!c) {
        return;
    }
    const Vec2 min = c->get_combined_minimum_size();
    const Vec2 size = get_size();
    // On a scrolling axis the content's minimum size says how far it reaches.
    const Vec2 want{h_enabled_ ? std::max(min.x, size.x) : size.x,
                    v_enabled_ ? std::max(min.y, size.y) : size.y};
    // The size must be set before the clamps below, since the scroll limits are measured from the
    // content's actual size. In a 400 high window, a minimum height of 900 gives 900 and one of
    // 300 gives 400.
    c->set_size(want);
    h_scroll_ = std::clamp(h_scroll_, 0.0f, get_max_h_scroll());
    v_scroll_ = std::clamp(v_scroll_, 0.0f, get_max_v_scroll());
    place_content();
}

void ScrollContainer::start_drag(Vec2 press_local) {
    dragging_ = true;
    drag_press_ = press_local;
    drag_scroll_origin_ = {h_scroll_, v_scroll_};
    scroll_started.emit();
}

void ScrollContainer::drag_to(Vec2 local) {
    // Measured from the press, not from the last event: with an origin scroll of 100, a finger
    // going from y = 200 to y = 150 gives 150.
    const Vec2 moved = local - drag_press_;
    if (h_enabled_) {
        set_h_scroll(drag_scroll_origin_.x - moved.x);
    }
    if (v_enabled_) {
        set_v_scroll(drag_scroll_origin_.y - moved.y);
    }
}

bool ScrollContainer::_gui_intercept_drag(const InputEvent& local, Vec2 press_local) {
    if (!drag_to_scroll_) {
        return false;
    }
    const Vec2 moved = local.position - press_local;
    // Only an axis that is enabled and has room to scroll can claim the press, so a sideways swipe
    // over content that only overflows downwards stays with the child.
    const bool far =
        (h_enabled_ && get_max_h_scroll() > 0.0f && std::fabs(moved.x) > DRAG_DEAD_ZONE) ||
        (v_enabled_ && get_max_v_scroll() > 0.0f && std::fabs(moved.y) > DRAG_DEAD_ZONE);
    if (far) {
        start_drag(press_local);
    }
    return far;
}

void ScrollContainer::_gui_input(InputEvent& event) {
    if (event.type == InputEvent::Type::MouseButton && event.pressed &&
        event.button >= InputEvent::MOUSE_WHEEL_UP &&
        event.button <= InputEvent::MOUSE_WHEEL_DOWN) {
        const float step = event.button == InputEvent::MOUSE_WHEEL_UP ? -WHEEL_STEP : WHEEL_STEP;
        // The wheel moves the horizontal axis when the vertical one is off or has no room.
        if (v_enabled_ && get_max_v_scroll() > 0.0f) {
            set_v_scroll(v_scroll_ + step);
        } else {
            set_h_scroll(h_scroll_ + step);
        }
        event.handled = true;
        return;
    }
    if (event.is_action_pressed("Click")) {
        if (drag_to_scroll_) {
            start_drag(event.position);
        }
        event.handled = true;
    } else if (dragging_ && event.is_motion()) {
        drag_to(event.position);
        event.handled = true;
    } else if (dragging_ && event.is_action_released("Click")) {
        dragging_ = false;
        event.handled = true;
        scroll_ended.emit();
    }
}

}  // namespace kv
