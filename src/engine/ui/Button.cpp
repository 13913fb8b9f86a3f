/*
 * Sizes and paints a captioned button with an optional icon. Setters that affect the size store
 * their value and then call minimum_size_changed, which leads back to get_minimum_size; set_colors
 * skips this because colours take no room. _draw takes its look from BaseButton's draw mode and
 * uses the same padding-free metrics as the measurement, so the icon and caption fit the minimum
 * size.
 */
#include "engine/ui/Button.h"

#include <algorithm>

#include "engine/render/Canvas.h"
#include "engine/render/TextMetrics.h"
#include "engine/ui/Theme.h"

namespace kv {

namespace {
constexpr Vec2 PADDING{34.0f, 18.0f};
/// Between the icon and the caption.
constexpr float ICON_GAP = 14.0f;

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
    // Runs after the members that get_minimum_size reads are set. During this constructor the
    // virtual call reaches Button's own version, even when a derived class is being built.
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

void Button::set_icon(const std::string& picture) {
    // An empty name removes the icon without trying to load anything.
    icon_ = picture.empty() ? nullptr : Texture::load(picture);
    minimum_size_changed();
}

float Button::icon_size() const {
    // A font size of 40 gives an icon 50 units square. Zero stands for no icon, and both the
    // measurement and the drawing test for it.
    return icon_ ? font_size_ * 1.25f : 0.0f;
}

void Button::set_colors(Color body, Color light, Color shadow) {
    body_ = body;
    light_ = light;
    shadow_ = shadow;
}

Vec2 Button::get_minimum_size() const {
    // The disabled flag changes only the colour in caption_style, so measuring with false serves
    // both states.
    const Vec2 text = TextMetrics::measure(text_, caption_style(font_size_, false));
    const float icon = icon_size();
    const float gap = icon > 0.0f && !text_.empty() ? ICON_GAP : 0.0f;
    // A 100 by 40 caption with a 50 unit icon needs 100 + 50 + 14 + 68 = 232 across and 50 + 36 =
    // 86 plus the theme's depth down.
    return {text.x + icon + gap + 2 * PADDING.x,
            std::max(text.y, icon) + 2 * PADDING.y + Theme::get().depth};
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
    // The content moves down with the pressed face: a depth of 10 shifts it by 7.
    const float sink = down ? Theme::get().depth * 0.7f : 0.0f;
    // The raised edge takes up `depth` of the height, so content is centred on what remains and
    // not on the full rectangle.
    const Rect2 face{{0.0f, sink}, {rect.size.x, rect.size.y - Theme::get().depth}};
    const float icon = icon_size();
    if (icon <= 0.0f) {
        canvas.draw_text(face, text_, caption_style(font_size_, disabled));
        return;
    }
    // Icon and caption centred together as one group.
    const float text_w =
        text_.empty() ? 0.0f : TextMetrics::measure(text_, caption_style(font_size_, false)).x;
    const float group = icon + (text_.empty() ? 0.0f : ICON_GAP + text_w);
    // On a face 300 wide, an icon of 50 and a caption of 100 form a group of 164, which starts at
    // 68.
    const float left = face.position.x + (face.size.x - group) * 0.5f;
    const Rect2 icon_rect{{left, face.position.y + (face.size.y - icon) * 0.5f}, {icon, icon}};
    const Color tint = disabled ? Color{0.6f, 0.6f, 0.6f, 0.8f} : colors::WHITE;
    canvas.draw_texture_rect(icon_, icon_rect, false, tint);
    if (!text_.empty()) {
        const Rect2 caption{{left + icon + ICON_GAP, face.position.y}, {text_w, face.size.y}};
        canvas.draw_text(caption, text_, caption_style(font_size_, disabled));
    }
}

}  // namespace kv
