/*
 * Changes to the text, font size, wrap, outline or whole style go through reshape(), which drops
 * the cached size and announces a new minimum. get_minimum_size() measures again only when next
 * asked. With wrap on, the height depends on the width, so _resized() sends a new width back
 * through the same path.
 */
#include "engine/ui/Label.h"

#include "engine/render/Canvas.h"
#include "engine/render/TextMetrics.h"
#include "engine/ui/Theme.h"

namespace kv {

Label::Label(std::string name, std::string text)
    : Control(std::move(name)), text_(std::move(text)) {
    set_mouse_filter(MouseFilter::Ignore);
    style_.size = Theme::get().font_size;
    style_.color = Theme::get().text;
    style_.shadow_offset = {0.0f, 3.0f};
    reshape();
}

void Label::reshape() {
    // Cleared before the notification, so a parent that asks for the size during that call gets a
    // fresh one.
    measured_ = false;
    minimum_size_changed();
}

void Label::set_text(const std::string& text) {
    if (text == text_) {
        return;
    }
    text_ = text;
    reshape();
}

void Label::set_font_size(float size) {
    style_.size = size;
    reshape();
}

void Label::set_autowrap(bool wrap) {
    style_.wrap = wrap;
    reshape();
}

void Label::set_outline(float size, Color color) {
    style_.outline_size = size;
    style_.outline_color = color;
    reshape();
}

void Label::set_shadow(Vec2 offset, Color color) {
    style_.shadow_offset = offset;
    style_.shadow_color = color;
}

void Label::set_style(const TextStyle& style) {
    style_ = style;
    reshape();
}

int Label::get_line_count() const {
    const float wrap = style_.wrap ? get_size().x : 0.0f;
    return static_cast<int>(TextMetrics::layout_lines(text_, style_.size, wrap).size());
}

Vec2 Label::get_minimum_size() const {
    const float width = style_.wrap ? get_size().x : 0.0f;
    // Without wrap the key stays 0, so resizing alone never costs a new measurement.
    if (measured_ && measured_width_ == width) {
        return measured_size_;
    }
    if (!style_.wrap) {
        measured_size_ = TextMetrics::measure(text_, style_);
    } else if (width <= 0.0f) {
        // No width has been given yet, so room for one line is asked for.
        measured_size_ = {0.0f, TextMetrics::line_height(style_.size, style_.line_spacing)};
    } else {
        // Wrapped text keeps the width it is given and asks only for height.
        measured_size_ = {0.0f, TextMetrics::measure(text_, style_, width).y};
    }
    measured_ = true;
    measured_width_ = width;
    return measured_size_;
}

void Label::_resized() {
    // A new width changes how wrapped text breaks, hence the height it needs.
    if (style_.wrap && get_size().x != laid_out_width_) {
        // Stored before reshape(), so a resize it causes at the same width stops at the test
        // above.
        laid_out_width_ = get_size().x;
        reshape();
    }
}

void Label::_draw(Canvas& canvas) {
    canvas.draw_text({{}, get_size()}, text_, style_);
}

}  // namespace kv
