#include "engine/ui/Button.h"

#include "engine/render/Canvas.h"
#include "engine/render/TextMetrics.h"
#include "engine/ui/Theme.h"

namespace kv {

namespace {
constexpr Vec2 PADDING{34.0f, 18.0f};

TextStyle caption_style(float size, bool disabled) {
    TextStyle s;
    s.size = size;
    s.color = disabled ? Theme::get().text_muted : Theme::get().text;
    s.align = HAlign::Center;
    s.valign = VAlign::Center;
    s.outline_size = 3.0f;
    s.outline_color = Theme::get().text_outline;
    return s;
}
}  // namespace

Button::Button(std::string name, std::string text)
    : BaseButton(std::move(name)),
      text_(std::move(text)),
      font_size_(Theme::get().font_size),
      body_(Theme::get().button),
      light_(Theme::get().button_light),
      shadow_(Theme::get().button_shadow) {
    minimum_size_changed();
}

void Button::set_text(const std::string& text) {
    text_ = text;
    minimum_size_changed();
}

void Button::set_font_size(float size) {
    font_size_ = size;
    minimum_size_changed();
}

void Button::set_colors(Color body, Color light, Color shadow) {
    body_ = body;
    light_ = light;
    shadow_ = shadow;
}

Vec2 Button::get_minimum_size() const {
    const Vec2 text = TextMetrics::measure(text_, caption_style(font_size_, false));
    return {text.x + 2 * PADDING.x, text.y + 2 * PADDING.y + Theme::get().depth};
}

void Button::_draw(Canvas& canvas) {
    const ButtonDrawMode mode = get_draw_mode();
    const bool disabled = mode == ButtonDrawMode::Disabled;
    const bool down = mode == ButtonDrawMode::Pressed;
    const Rect2 rect{{}, get_size()};
    if (disabled) {
        Theme::draw_raised(canvas, rect, Theme::get().radius, Theme::get().disabled,
                           Theme::get().disabled_light, Theme::get().disabled_shadow, false);
    } else {
        Theme::draw_raised(canvas, rect, Theme::get().radius, body_, light_, shadow_, down);
    }
    const float sink = down ? Theme::get().depth * 0.7f : 0.0f;
    const Rect2 face{{0.0f, sink}, {rect.size.x, rect.size.y - Theme::get().depth}};
    canvas.draw_text(face, text_, caption_style(font_size_, disabled));
}

}  // namespace kv
