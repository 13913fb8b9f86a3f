#pragma once

#include <string>

#include "engine/core/Rect2.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node2D.h"

namespace kv {

/// A picture placed by its Node2D transform. Centred on the node's position
/// by default (else its top-left is there), moved by `offset`, optionally
/// mirrored, showing the whole texture, one cell of an hframes × vframes
/// sheet, or a region. Units: design units of the texture's natural size.
class Sprite : public Node2D {
  public:
    explicit Sprite(std::string name = "Sprite") : Node2D(std::move(name)) {}
    Sprite(std::string name, const std::string& picture);

    const TextureRef& get_texture() const { return texture_; }
    void set_texture(TextureRef texture) { texture_ = std::move(texture); }
    /// Loads the picture by name (see Texture::load).
    void set_texture(const std::string& picture);

    bool is_centered() const { return centered_; }
    void set_centered(bool c) { centered_ = c; }
    Vec2 get_offset() const { return offset_; }
    void set_offset(Vec2 o) { offset_ = o; }
    bool is_flipped_h() const { return flip_h_; }
    void set_flip_h(bool f) { flip_h_ = f; }
    bool is_flipped_v() const { return flip_v_; }
    void set_flip_v(bool f) { flip_v_ = f; }

    bool is_region() const { return region_enabled_; }
    void set_region(bool on) { region_enabled_ = on; }
    Rect2 get_region_rect() const { return region_rect_; }
    void set_region_rect(Rect2 r) { region_rect_ = r; }

    int get_hframes() const { return hframes_; }
    void set_hframes(int n) { hframes_ = n < 1 ? 1 : n; }
    int get_vframes() const { return vframes_; }
    void set_vframes(int n) { vframes_ = n < 1 ? 1 : n; }
    int get_frame() const { return frame_; }
    void set_frame(int f) { frame_ = f; }

    /// The drawn rectangle in local units (before the node's transform).
    Rect2 get_rect() const;
    /// True when the local point lies inside get_rect().
    bool is_pixel_opaque_rect(Vec2 local_point) const { return get_rect().has_point(local_point); }

    void _draw(Canvas& canvas) override;

  private:
    Rect2 source_rect() const;

    TextureRef texture_;
    bool centered_ = true;
    Vec2 offset_;
    bool flip_h_ = false;
    bool flip_v_ = false;
    bool region_enabled_ = false;
    Rect2 region_rect_;
    int hframes_ = 1;
    int vframes_ = 1;
    int frame_ = 0;
};

}  // namespace kv
