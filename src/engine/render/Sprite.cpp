/*
 * Works out which part of a texture to show and where, then draws it in one call. The drawn
 * rectangle takes its size from the source part, so both always agree.
 */
#include "engine/render/Sprite.h"

#include "engine/render/Canvas.h"

namespace kv {

Sprite::Sprite(std::string name, const std::string& picture) : Node2D(std::move(name)) {
    set_texture(picture);
}

void Sprite::set_texture(const std::string& picture) {
    texture_ = Texture::load(picture);
}

Rect2 Sprite::source_rect() const {
    if (!texture_) {
        return {};
    }
    if (region_enabled_) {
        return region_rect_;
    }
    Vec2 cell{texture_->get_width() / static_cast<float>(hframes_),
              texture_->get_height() / static_cast<float>(vframes_)};
    int count = hframes_ * vframes_;
    // Wraps any frame number into the sheet, negative ones included: with 4 × 2 cells, frame -1
    // becomes 7, column 3 of row 1.
    int f = ((frame_ % count) + count) % count;
    return {Vec2{(f % hframes_) * cell.x, (f / hframes_) * cell.y}, cell};
}

Rect2 Sprite::get_rect() const {
    Rect2 src = source_rect();
    Vec2 pos = offset_;
    if (centered_) {
        pos -= src.size * 0.5f;
    }
    return {pos, src.size};
}

void Sprite::_draw(Canvas& canvas) {
    if (!texture_) {
        return;
    }
    canvas.draw_texture_rect_region(texture_, get_rect(), source_rect(), colors::WHITE, flip_h_,
                                    flip_v_);
}

}  // namespace kv
