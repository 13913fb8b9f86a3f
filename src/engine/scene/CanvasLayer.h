#pragma once

#include "engine/core/Transform2D.h"
#include "engine/scene/Node.h"

namespace kv {

/// A screen-space drawing layer: its children ignore the camera and draw
/// above (higher `layer`) or below the main canvas (layer 0).
class CanvasLayer : public Node {
  public:
    explicit CanvasLayer(std::string name = "CanvasLayer") : Node(std::move(name)) {}

    int get_layer() const { return layer_; }
    void set_layer(int layer) { layer_ = layer; }
    Vec2 get_offset() const { return offset_; }
    void set_offset(Vec2 o) { offset_ = o; }
    float get_rotation() const { return rotation_; }
    void set_rotation(float r) { rotation_ = r; }
    Vec2 get_scale() const { return scale_; }
    void set_scale(Vec2 s) { scale_ = s; }
    bool is_visible() const { return visible_; }
    void set_visible(bool v) { visible_ = v; }

    /// Layer space to viewport.
    Transform2D get_transform() const { return Transform2D::from_trs(offset_, rotation_, scale_); }

  private:
    int layer_ = 1;
    Vec2 offset_;
    float rotation_ = 0.0f;
    Vec2 scale_{1.0f, 1.0f};
    bool visible_ = true;
};

}  // namespace kv
