/*
 * Scrolls by following the finger, then hands the remaining movement to a tween. A press in the
 * early stage stores the scroll and the finger point, drags set the scroll relative to that pair,
 * and a release judges the collected samples to pick a throw, a page snap or an immediate stop.
 * The GUI stage methods move nothing: they mark events handled or claim a drag from a descendant,
 * and they rely on the swiping flag that the early stage has already set for the same press.
 */
#include "engine/ui/FlickScrollContainer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Clock.h"
#include "engine/scene/Tween.h"

namespace kv {

FlickScrollContainer::FlickScrollContainer(std::string name) : ScrollContainer(std::move(name)) {
    set_process_input(true);
    animator_ = make_child<Tween>("ScrollAnimator");
}

// With pages 300 wide, a scroll of 440 gives 1.47, rounds to 1 and returns 300; 460 returns 600.
// Without a page width the scroll comes back unchanged, which also avoids dividing by zero.
float FlickScrollContainer::nearest_page(float scroll) const {
    if (page_width_ <= 0.0f) {
        return scroll;
    }
    // std::round sends an exact half away from zero: to the farther page.
    return static_cast<float>(std::round(scroll / page_width_)) * page_width_;
}

// An axis whose scrolling is off keeps its value, so free drags and animations move only the
// enabled axes.
void FlickScrollContainer::set_scroll(Vec2 s) {
    if (is_h_scroll_enabled()) {
        set_h_scroll(s.x);
    }
    if (is_v_scroll_enabled()) {
        set_v_scroll(s.y);
    }
}

void FlickScrollContainer::animate_scroll_to(Vec2 target, double duration, Trans trans, Ease ease,
                                             std::function<void()> done) {
    // The old animation has to go first, or two interpolations would write the scroll at once.
    stop_scroll_animation();
    animator_->interpolate_method<Vec2>(
        this, [this](Vec2 s) { set_scroll(s); }, get_scroll(), target, duration, trans, ease);
    // Scheduled with the same duration as the interpolation, so it runs as the scroll arrives.
    if (done) {
        animator_->interpolate_callback(this, duration, std::move(done));
    }
    animator_->start();
}

void FlickScrollContainer::stop_scroll_animation() {
    animator_->stop_all();
}

bool FlickScrollContainer::is_scroll_animating() const {
    return animator_->is_active();
}

// With the 50 ms window and samples at 900, 960, 980 and 1000, the cut-off is 950 and the flick
// starts at 960. A distance of 140 then gives 140 / 700 = 0.2 s, while 350 would give 0.5 and is
// capped at 0.3. Empty or unequal lists return 0 and leave `flick_start` unwritten.
double FlickScrollContainer::flick_duration(const std::vector<std::uint64_t>& times,
                                            const std::vector<Vec2>& positions,
                                            Vec2* flick_start) const {
    if (times.empty() || times.size() != positions.size()) {
        return 0.0;
    }
    const std::uint64_t now = times.back();
    const std::uint64_t window = static_cast<std::uint64_t>(std::max(0, flick_window_ms_));
    // The times are unsigned, so subtracting a window larger than `now` would wrap to a huge
    // value.
    const std::uint64_t since = now > window ? now - window : 0;
    std::size_t start = times.size() - 1;
    while (start > 0 && times[start - 1] >= since) {
        --start;
    }
    if (flick_start) {
        *flick_start = positions[start];
    }
    const double d = positions[start].distance_to(positions.back());
    return std::min(MAX_FLICK_DURATION, d / flick_divisor_);
}

// Both lists grow together, which keeps the equal lengths that flick_duration() demands.
void FlickScrollContainer::add_sample(Vec2 point) {
    swipe_mouse_times_.push_back(Clock::current().ticks_msec());
    swipe_mouse_positions_.push_back(point);
}

void FlickScrollContainer::on_press(Vec2 point) {
    stop_scroll_animation();
    swiping_ = true;
    swipe_start_ = get_scroll();
    swipe_mouse_start_ = point;
    swipe_mouse_times_.clear();
    swipe_mouse_positions_.clear();
    add_sample(point);
}

void FlickScrollContainer::on_drag(Vec2 point) {
    // Measured from the press, not from the previous drag, so a finger that overshoots the end of
    // the range and returns finds the content where it was.
    const Vec2 moved = point - swipe_mouse_start_;
    if (page_width_ > 0.0f) {
        set_h_scroll(swipe_start_.x - moved.x);
    } else {
        set_scroll(swipe_start_ - moved);
    }
    add_sample(point);
}

void FlickScrollContainer::on_release(Vec2 point) {
    // The release must be the last sample, because flick_duration() takes its time as "now". After
    // a rest longer than the window it is the only sample left, so the distance and the duration
    // are 0.
    add_sample(point);
    swiping_ = false;
    const Vec2 source = get_scroll();
    Vec2 flick_start;
    const double duration =
        flick_duration(swipe_mouse_times_, swipe_mouse_positions_, &flick_start);
    auto rest = [this] { swipe_ended.emit(); };
    if (page_width_ > 0.0f) {
        float target = nearest_page(source.x);
        if (duration > 0.0) {
            // With pages 300 wide, a scroll of 320 and a flick of 140 to the left, the duration is
            // 0.2 and the throw 140 × 0.2 × 15 = 420; 740 rounds to the page at 600.
            const double thrown = source.x - (point.x - flick_start.x) * duration * THROW_FACTOR;
            target = nearest_page(static_cast<float>(thrown));
        }
        // Holds a strong throw between the first page and the page nearest the largest scroll.
        target = std::clamp(target, 0.0f, nearest_page(get_max_h_scroll()));
        animate_scroll_to({target, source.y}, SNAP_DURATION, Trans::Linear, Ease::InOut, rest);
    } else if (duration > 0.0) {
        const Vec2 thrown =
            source - (point - flick_start) * static_cast<float>(duration * THROW_FACTOR);
        animate_scroll_to(thrown, duration, Trans::Linear, Ease::InOut, rest);
    } else {
        // Nothing is left to animate, so the swipe ends here instead of in a tween callback.
        swipe_ended.emit();
    }
}

void FlickScrollContainer::_input(InputEvent& event) {
    if (!is_visible_in_tree() || !event.is_pointer()) {
        return;
    }
    if (event.is_touch() && event.finger != 0) {
        return;  // only the first finger moves things
    }
    if (event.is_action_pressed("Click")) {
        on_press(event.position);
    } else if (swiping_ && event.is_motion()) {
        on_drag(event.position);
    } else if (swiping_ && event.is_action_released("Click")) {
        on_release(event.position);
    }
}

void FlickScrollContainer::_gui_input(InputEvent& event) {
    // The early stage moves the content; this only keeps presses on the area itself.
    if (event.is_action("Click") || (swiping_ && event.is_motion())) {
        event.handled = true;
    }
}

// An axis counts only when it can scroll and the finger has moved more than the dead zone along
// it; with pages, vertical movement never claims the drag. Until then the descendant keeps its
// press.
bool FlickScrollContainer::_gui_intercept_drag(const InputEvent& local, Vec2 press_local) {
    if (!swiping_) {
        return false;
    }
    const Vec2 moved = local.position - press_local;
    const bool h =
        is_h_scroll_enabled() && get_max_h_scroll() > 0.0f && std::fabs(moved.x) > DRAG_DEAD_ZONE;
    const bool v = page_width_ <= 0.0f && is_v_scroll_enabled() && get_max_v_scroll() > 0.0f &&
                   std::fabs(moved.y) > DRAG_DEAD_ZONE;
    return h || v;
}

}  // namespace kv
