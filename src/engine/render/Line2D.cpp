#include "engine/render/Line2D.h"

#include <algorithm>

#include "engine/render/Canvas.h"

namespace kv {

void Line2D::add_point(Vec2 p, int index) {
    index = std::clamp(index, 0, get_point_count());
    points_.insert(points_.begin() + index, p);
}

void Line2D::remove_point(int index) {
    if (index >= 0 && index < get_point_count()) {
        points_.erase(points_.begin() + index);
    }
}

void Line2D::set_point_position(int index, Vec2 p) {
    if (index >= 0 && index < get_point_count()) {
        points_[index] = p;
    }
}

Vec2 Line2D::get_point_position(int index) const {
    return index >= 0 && index < get_point_count() ? points_[index] : Vec2{};
}

void Line2D::set_texture(const std::string& picture) {
    texture_ = Texture::load(picture);
}

float Line2D::get_length() const {
    float len = 0.0f;
    for (std::size_t i = 1; i < points_.size(); ++i) {
        len += points_[i].distance_to(points_[i - 1]);
    }
    return len;
}

Color Line2D::color_at(float t) const {
    if (gradient_.empty()) {
        return default_color_;
    }
    if (t <= gradient_.front().offset) {
        return gradient_.front().color;
    }
    for (std::size_t i = 1; i < gradient_.size(); ++i) {
        const auto& a = gradient_[i - 1];
        const auto& b = gradient_[i];
        if (t <= b.offset) {
            float span = b.offset - a.offset;
            return span <= 0.0f ? b.color
                                : a.color.linear_interpolate(b.color, (t - a.offset) / span);
        }
    }
    return gradient_.back().color;
}

void Line2D::_draw(Canvas& canvas) {
    if (points_.size() < 2) {
        return;
    }
    bool textured = texture_ && texture_mode_ != TextureMode::None;
    if (textured) {
        canvas.draw_polyline(points_, default_color_, width_, texture_, closed_,
                             texture_mode_ == TextureMode::Stretch);
        return;
    }
    if (gradient_.empty()) {
        canvas.draw_polyline(points_, default_color_, width_, nullptr, closed_);
        return;
    }
    float total = get_length();
    std::vector<Color> cols;
    float run = 0.0f;
    for (std::size_t i = 0; i < points_.size(); ++i) {
        if (i > 0) {
            run += points_[i].distance_to(points_[i - 1]);
        }
        cols.push_back(color_at(total > 0 ? run / total : 0.0f));
    }
    canvas.draw_polyline_colors(points_, cols, width_);
}

}  // namespace kv
