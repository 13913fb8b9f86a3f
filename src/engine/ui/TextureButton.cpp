/*
 * Picks a picture by the button's draw mode and draws it, tinted when that mode has no picture of
 * its own. current_texture makes the choice and _draw fits the result into the control. The
 * minimum size depends on the normal picture and the expand flag alone, so the pressed and
 * disabled setters report no size change.
 */
#include "engine/ui/TextureButton.h"

#include <algorithm>

#include "engine/render/Canvas.h"

namespace kv {

namespace {
constexpr Color PRESSED_TINT{0.78f, 0.8f, 0.9f, 1.0f};
constexpr Color DISABLED_TINT{0.55f, 0.57f, 0.62f, 0.75f};
}  // namespace

TextureButton::TextureButton(std::string name) : BaseButton(std::move(name)) {}

void TextureButton::set_normal_texture(const std::string& picture) {
    // An empty name clears the picture; either way the overload below stores the result and
    // reports the new minimum size.
    set_normal_texture(picture.empty() ? nullptr : Texture::load(picture));
}
void TextureButton::set_normal_texture(TextureRef texture) {
    normal_ = std::move(texture);
    minimum_size_changed();
}
void TextureButton::set_pressed_texture(const std::string& picture) {
    pressed_tex_ = picture.empty() ? nullptr : Texture::load(picture);
}
void TextureButton::set_pressed_texture(TextureRef texture) {
    pressed_tex_ = std::move(texture);
}
void TextureButton::set_disabled_texture(const std::string& picture) {
    disabled_tex_ = picture.empty() ? nullptr : Texture::load(picture);
}
void TextureButton::set_disabled_texture(TextureRef texture) {
    disabled_tex_ = std::move(texture);
}

void TextureButton::set_expand(bool expand) {
    expand_ = expand;
    minimum_size_changed();
}

Vec2 TextureButton::get_minimum_size() const {
    return (!expand_ && normal_) ? normal_->get_size() : Vec2{};
}

// Returns a reference to one of the three members, so it follows later changes to that member and
// must not outlive the button. It can refer to an empty picture when no normal one is set, which
// _draw checks for.
const TextureRef& TextureButton::current_texture(Color* tint) const {
    Color t = colors::WHITE;
    const TextureRef* tex = &normal_;
    switch (get_draw_mode()) {
        case ButtonDrawMode::Normal:
            break;
        case ButtonDrawMode::Pressed:
            if (pressed_tex_) {
                tex = &pressed_tex_;
            } else {
                t = PRESSED_TINT;
            }
            break;
        case ButtonDrawMode::Disabled:
            if (disabled_tex_) {
                tex = &disabled_tex_;
            } else {
                t = DISABLED_TINT;
            }
            break;
    }
    if (tint) {
        *tint = t;
    }
    return *tex;
}

void TextureButton::_draw(Canvas& canvas) {
    Color tint;
    const TextureRef& tex = current_texture(&tint);
    if (!tex) {
        return;
    }
    const Vec2 size = get_size();
    Rect2 dest{{}, expand_ ? size : tex->get_size()};
    if (expand_ && keep_aspect_ && tex->get_width() > 0 && tex->get_height() > 0) {
        // The smaller ratio makes both sides fit: a 100x50 picture in a 200x200 button gets s =
        // min(2, 4) = 2, is drawn at 200x100 and starts at (0, 50).
        const float s = std::min(size.x / tex->get_width(), size.y / tex->get_height());
        const Vec2 fitted = tex->get_size() * s;
        dest = {(size - fitted) * 0.5f, fitted};
    }
    canvas.draw_texture_rect(tex, dest, false, tint, flip_h_);
}

}  // namespace kv
