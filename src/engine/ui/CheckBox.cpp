/*
 * Draws a toggle button as a box with a caption beside it. BaseButton handles the input and keeps
 * the on state; this code reads is_pressed for the tick and is_pressing for the highlight. Caption
 * and font changes go through minimum_size_changed so the layout can follow them.
 */
#include "engine/ui/CheckBox.h"

#include <algorithm>

#include "engine/render/Canvas.h"
#include "engine/render/TextMetrics.h"
#include "engine/ui/Theme.h"

namespace kv {

namespace {
constexpr float GAP = 16.0f;

TextStyle caption_style(float size) {
    TextStyle s;
    s.size = size;
    s.color = Theme::get().text;
    s.valign = VAlign::Center;
    s.shadow_offset = {0.0f, 2.0f};
    return s;
}
}  // namespace

CheckBox::CheckBox(std::string name, std::string text)
    : BaseButton(std::move(name)),
      text_(std::move(text)),
      font_size_(Theme::get().small_font_size) {
    // Without toggle mode set_pressed would do nothing and is_pressed would only report a held
    // pointer.
    set_toggle_mode(true);
    minimum_size_changed();
}

void CheckBox::set_text(const std::string& text) {
    text_ = text;
    minimum_size_changed();
}

void CheckBox::set_font_size(float size) {
    font_size_ = size;
    minimum_size_changed();
}

Vec2 CheckBox::get_minimum_size() const {
    // The gap belongs to the caption, so a bare box takes exactly BOX a side.
    if (text_.empty()) {
        return {BOX, BOX};
    }
    const Vec2 text = TextMetrics::measure(text_, caption_style(font_size_));
    // A 100 by 30 caption gives 46 + 16 + 100 = 162 by 46.
    return {BOX + GAP + text.x, std::max(BOX, text.y)};
}

void CheckBox::_draw(Canvas& canvas) {
    const bool on = is_pressed();
    const bool disabled = is_disabled();
    const float alpha = disabled ? 0.5f : 1.0f;
    // Centres the box when the control is taller: a height of 60 puts it 7 down.
    const float top = (get_size().y - BOX) * 0.5f;
    const Rect2 box{{0.0f, top}, {BOX, BOX}};
    if (on) {
        // Drawn before the fill, which covers all of it but a strip along the bottom.
        canvas.draw_rounded_rect({box.position + Vec2{0.0f, 4.0f}, box.size}, 12.0f,
                                 Theme::get().button_shadow.with_alpha(alpha));
        canvas.draw_rounded_rect(box, 12.0f, Theme::get().accent.with_alpha(alpha));
        // These offsets are laid out for a BOX of 46 and do not scale with it.
        const Vec2 tick[] = {box.position + Vec2{11.0f, 24.0f}, box.position + Vec2{20.0f, 33.0f},
                             box.position + Vec2{36.0f, 14.0f}};
        canvas.draw_polyline(tick, Theme::get().text_dark.with_alpha(alpha), 6.0f);
    } else {
        Theme::draw_groove(canvas, box, 12.0f, Theme::get().track.with_alpha(alpha * 0.9f),
                           Theme::get().track_border.with_alpha(alpha));
    }
    // The on state flips only at the release, so this overlay is what shows the press meanwhile.
    if (is_pressing()) {
        canvas.draw_rounded_rect(box, 12.0f, Color{1, 1, 1, 0.2f});
    }
    if (!text_.empty()) {
        TextStyle s = caption_style(font_size_);
        s.color = s.color.with_alpha(alpha);
        canvas.draw_text({{BOX + GAP, 0.0f}, {get_size().x - BOX - GAP, get_size().y}}, text_, s);
    }
}

}  // namespace kv
