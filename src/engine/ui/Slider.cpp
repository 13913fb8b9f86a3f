/*
 * Turns presses, drags and wheel steps into Range values, and paints a track, a fill and a round
 * grabber from the result. ratio_at maps a pointer position to a ratio and grabber_center maps the
 * ratio back to a position; both keep one grabber radius free at each end, so they must change
 * together. Drawing reads the value back from Range, so the grabber shows the stored value and not
 * the raw pointer position.
 */
#include "engine/ui/Slider.h"

#include <algorithm>

#include "engine/render/Canvas.h"
#include "engine/ui/Theme.h"

namespace kv {

Slider::Slider(Orientation orientation, std::string name)
    : Range(std::move(name)), orientation_(orientation) {
    minimum_size_changed();
}

// With radius 24 this is 56 across, leaving 4 units on each side of the grabber, and 96 along,
// twice its diameter.
Vec2 Slider::get_minimum_size() const {
    const float across = 2.0f * GRABBER_RADIUS + 8.0f;
    const float along = 4.0f * GRABBER_RADIUS;
    return orientation_ == Orientation::Horizontal ? Vec2{along, across} : Vec2{across, along};
}

// At width 248 the span is 200, so x = 74 gives (74 - 24) / 200 = 0.25. The span is at least 1 to
// avoid dividing by zero on a slider no longer than its grabber. Positions near the ends give
// ratios outside 0..1, which are passed on unclamped.
double Slider::ratio_at(Vec2 local) const {
    const Vec2 size = get_size();
    if (orientation_ == Orientation::Horizontal) {
        const float span = std::max(1.0f, size.x - 2.0f * GRABBER_RADIUS);
        return (local.x - GRABBER_RADIUS) / span;
    }
    const float span = std::max(1.0f, size.y - 2.0f * GRABBER_RADIUS);
    // Local y grows downwards while the value grows upwards, hence the flip.
    return 1.0 - (local.y - GRABBER_RADIUS) / span;
}

Vec2 Slider::grabber_center() const {
    const Vec2 size = get_size();
    const float r = static_cast<float>(get_as_ratio());
    if (orientation_ == Orientation::Horizontal) {
        return {GRABBER_RADIUS + r * (size.x - 2.0f * GRABBER_RADIUS), size.y * 0.5f};
    }
    return {size.x * 0.5f, GRABBER_RADIUS + (1.0f - r) * (size.y - 2.0f * GRABBER_RADIUS)};
}

void Slider::_gui_input(InputEvent& event) {
    if (!editable_) {
        return;
    }
    if (event.type == InputEvent::Type::MouseButton && event.pressed &&
        (event.button == InputEvent::MOUSE_WHEEL_UP ||
         event.button == InputEvent::MOUSE_WHEEL_DOWN)) {
        // A step of 0 means any value is allowed, so the wheel moves a twentieth of the range
        // instead: 5 for 0..100.
        const double step = get_step() > 0.0 ? get_step() : (get_max() - get_min()) / 20.0;
        set_value(get_value() + (event.button == InputEvent::MOUSE_WHEEL_UP ? step : -step));
        event.handled = true;
        return;
    }
    if (event.is_action_pressed("Click")) {
        dragging_ = true;
        set_as_ratio(ratio_at(event.position));
        event.handled = true;
    } else if (dragging_ && event.is_motion()) {
        set_as_ratio(ratio_at(event.position));
        event.handled = true;
    } else if (dragging_ && event.is_action_released("Click")) {
        dragging_ = false;
        event.handled = true;
    }
}

void Slider::_draw(Canvas& canvas) {
    const Vec2 size = get_size();
    const bool h = orientation_ == Orientation::Horizontal;
    const float t = TRACK_THICKNESS;
    // The track starts 12 units from the edge but the grabber's centre stops at 24, so the fill is
    // still 12 long at the minimum, hidden under the grabber.
    const Rect2 track =
        h ? Rect2{{GRABBER_RADIUS * 0.5f, (size.y - t) * 0.5f}, {size.x - GRABBER_RADIUS, t}}
          : Rect2{{(size.x - t) * 0.5f, GRABBER_RADIUS * 0.5f}, {t, size.y - GRABBER_RADIUS}};
    Theme::draw_groove(canvas, track, t * 0.5f, Theme::get().track, Theme::get().track_border);
    const Vec2 g = grabber_center();
    const float alpha = editable_ ? 1.0f : 0.5f;
    // A vertical fill runs from the grabber's centre down to the track's end, where the minimum
    // lies.
    Rect2 fill = h ? Rect2{track.position, {g.x - track.position.x, t}}
                   : Rect2{{track.position.x, g.y}, {t, track.end().y - g.y}};
    if (fill.size.x > 0.0f && fill.size.y > 0.0f) {
        canvas.draw_rounded_rect(fill, t * 0.5f, Theme::get().accent.with_alpha(alpha));
        const Rect2 shine{fill.position + Vec2{3.0f, 3.0f},
                          {std::max(0.0f, fill.size.x - 6.0f), std::min(4.0f, fill.size.y * 0.3f)}};
        canvas.draw_rounded_rect(shine, 2.0f, Theme::get().accent_light.with_alpha(0.7f * alpha));
    }
    const float r = GRABBER_RADIUS * (dragging_ ? 1.1f : 1.0f);
    // Painted back to front: drop shade, dark rim, light face, accent dot. The face sits 2 units
    // higher, which leaves the rim thicker below.
    canvas.draw_circle(g + Vec2{0.0f, 4.0f}, r, Theme::get().shade);
    canvas.draw_circle(g, r, Theme::get().button_shadow.with_alpha(alpha));
    canvas.draw_circle(g - Vec2{0.0f, 2.0f}, r - 3.0f, Theme::get().text.with_alpha(alpha));
    canvas.draw_circle(g - Vec2{0.0f, 2.0f}, r * 0.42f, Theme::get().accent.with_alpha(alpha));
}

}  // namespace kv
