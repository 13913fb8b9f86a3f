#pragma once

#include "engine/core/Vec2.h"
#include "engine/scene/CanvasItem.h"

namespace kv {

/// A canvas item with position, rotation (radians, clockwise on screen) and scale.
class Node2D : public CanvasItem {
  public:
    explicit Node2D(std::string name = "Node2D") : CanvasItem(std::move(name)) {}

    Vec2 get_position() const { return position_; }
    void set_position(Vec2 p) { position_ = p; }
    float get_rotation() const { return rotation_; }
    void set_rotation(float r) {
        rotation_ = r;
        turned_ = Vec2::from_angle(r);
    }
    Vec2 get_scale() const { return scale_; }
    void set_scale(Vec2 s) { scale_ = s; }
    void translate(Vec2 d) { position_ += d; }
    void rotate(float r) { set_rotation(rotation_ + r); }

    Transform2D get_transform() const override {
        return Transform2D::from_trs(position_, turned_, scale_);
    }
    void set_transform(const Transform2D& t);

    Vec2 get_global_position() const { return get_global_transform().origin; }
    void set_global_position(Vec2 p);
    float get_global_rotation() const { return get_global_transform().get_rotation(); }
    void set_global_rotation(float r);
    Vec2 get_global_scale() const { return get_global_transform().get_scale(); }
    void set_global_transform(const Transform2D& t);

    /// Canvas point → this node's local frame, and back.
    Vec2 to_local(Vec2 global_point) const {
        return get_global_transform().affine_inverse().xform(global_point);
    }
    Vec2 to_global(Vec2 local_point) const { return get_global_transform().xform(local_point); }

  private:
    Transform2D parent_global_transform() const;

    Vec2 position_;
    float rotation_ = 0.0f;
    /// The unit vector at `rotation_`, kept with it: transforms are read far more often
    /// than rotations change, and the sine and cosine were most of their cost.
    Vec2 turned_ = Vec2::from_angle(0.0f);
    Vec2 scale_{1.0f, 1.0f};
};

}  // namespace kv
