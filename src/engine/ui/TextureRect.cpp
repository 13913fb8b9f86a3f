/*
 * Draws one picture in the control's rectangle, with the stretch mode deciding the destination
 * and, for the covering mode, which part of the picture is used. Changing the picture or the
 * expand flag reports a new minimum size, while the mode and the flips matter only to _draw.
 */
#include "engine/ui/TextureRect.h"

#include <algorithm>

#include "engine/render/Canvas.h"

namespace kv {

TextureRect::TextureRect(std::string name) : Control(std::move(name)) {
    set_mouse_filter(MouseFilter::Pass);
}

void TextureRect::set_texture(const std::string& picture) {
    set_texture(picture.empty() ? nullptr : Texture::load(picture));
}

void TextureRect::set_texture(TextureRef texture) {
    texture_ = std::move(texture);
    minimum_size_changed();
}

void TextureRect::set_expand(bool e) {
    expand_ = e;
    minimum_size_changed();
}

Vec2 TextureRect::get_minimum_size() const {
    return (!expand_ && texture_) ? texture_->get_size() : Vec2{};
}

void TextureRect::_draw(Canvas& canvas) {
    if (!texture_) {
        return;
    }
    const Vec2 size = get_size();
    const Vec2 natural = texture_->get_size();
    const Color tint = colors::WHITE;
    // A picture side of 0 counts as ratio 1, which avoids a division by zero.
    const float sx = natural.x > 0 ? size.x / natural.x : 1.0f;
    const float sy = natural.y > 0 ? size.y / natural.y : 1.0f;
    switch (stretch_) {
        case Stretch::Scale:
            canvas.draw_texture_rect(texture_, {{}, size}, false, tint, flip_h_, flip_v_);
            break;
        case Stretch::Tile:
            canvas.draw_texture_rect(texture_, {{}, size}, true, tint, flip_h_, flip_v_);
            break;
        case Stretch::Keep:
            canvas.draw_texture_rect(texture_, {{}, natural}, false, tint, flip_h_, flip_v_);
            break;
        case Stretch::KeepCentered:
            // A picture larger than the control gets a negative offset, so its destination reaches
            // past both edges equally.
            canvas.draw_texture_rect(texture_, {(size - natural) * 0.5f, natural}, false, tint,
                                     flip_h_, flip_v_);
            break;
        case Stretch::KeepAspect:
        case Stretch::KeepAspectCentered: {
            // The smaller ratio keeps the whole picture inside: 400x200 in a 200x200 control has
            // ratios 0.5 and 1, so it becomes 200x100, centred at (0, 50).
            const Vec2 fitted = natural * std::min(sx, sy);
            const Vec2 at = stretch_ == Stretch::KeepAspect ? Vec2{} : (size - fitted) * 0.5f;
            canvas.draw_texture_rect(texture_, {at, fitted}, false, tint, flip_h_, flip_v_);
            break;
        }
        case Stretch::KeepAspectCovered: {
            // The larger ratio leaves no gap, and the surplus is cut from the source instead of
            // drawn outside. For 400x200 in 200x200, s is 1 and the region is 200x200 starting at
            // (100, 0), losing 100 from each side.
            const float s = std::max(sx, sy);
            const Vec2 src_size = size / s;
            canvas.draw_texture_rect_region(texture_, {{}, size},
                                            {(natural - src_size) * 0.5f, src_size}, tint, flip_h_,
                                            flip_v_);
            break;
        }
    }
}

}  // namespace kv
