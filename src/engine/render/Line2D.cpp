/*
 * Measures a polyline and hands its points to the canvas, textured or in plain colour.
 */
#include "engine/render/Line2D.h"

#include <algorithm>

#include "engine/render/Canvas.h"

namespace kv {

void Line2D::set_texture(const std::string& picture) {
    texture_ = Texture::load(picture);
}

float Line2D::get_length() const {
    float len = 0.0f;
    // Starts at the second point, so zero or one point gives 0.
    for (std::size_t i = 1; i < points_.size(); ++i) {
        len += points_[i].distance_to(points_[i - 1]);
    }
    return len;
}

void Line2D::_draw(Canvas& canvas) {
    if (points_.size() < 2) {
        return;
    }
    // The mode starts as None: a texture set alone still draws plain colour.
    bool textured = texture_ && texture_mode_ != TextureMode::None;
    if (textured) {
        canvas.draw_polyline(points_, default_color_, width_, texture_, closed_,
                             texture_mode_ == TextureMode::Stretch);
        return;
    }
    canvas.draw_polyline(points_, default_color_, width_, nullptr, closed_);
}

}  // namespace kv
