#pragma once

#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node2D.h"

namespace kv {

/// A polyline through `points` (local design units) of `width`, in
/// `default_color`, or with colours interpolated along its length from a
/// gradient, or with a texture repeated along its length (TextureMode::Tile:
/// one tile per texture width scaled to the line width; Stretch: once over
/// the whole length).
class Line2D : public Node2D {
  public:
    enum class TextureMode { None, Tile, Stretch };

    explicit Line2D(std::string name = "Line2D") : Node2D(std::move(name)) {}

    const std::vector<Vec2>& get_points() const { return points_; }
    void set_points(std::vector<Vec2> pts) { points_ = std::move(pts); }
    void add_point(Vec2 p) { points_.push_back(p); }
    int get_point_count() const { return static_cast<int>(points_.size()); }
    void clear_points() { points_.clear(); }

    float get_width() const { return width_; }
    void set_width(float w) { width_ = w; }
    Color get_default_color() const { return default_color_; }
    void set_default_color(Color c) { default_color_ = c; }

    const TextureRef& get_texture() const { return texture_; }
    void set_texture(TextureRef t) { texture_ = std::move(t); }
    void set_texture(const std::string& picture);
    TextureMode get_texture_mode() const { return texture_mode_; }
    void set_texture_mode(TextureMode m) { texture_mode_ = m; }
    bool is_closed() const { return closed_; }
    void set_closed(bool c) { closed_ = c; }

    /// Length of the polyline in local units.
    float get_length() const;

    void _draw(Canvas& canvas) override;

  private:
    std::vector<Vec2> points_;
    float width_ = 10.0f;
    Color default_color_{0.4f, 0.5f, 1.0f, 1.0f};
    TextureRef texture_;
    TextureMode texture_mode_ = TextureMode::None;
    bool closed_ = false;
};

}  // namespace kv
