/*
 * Keeps a node's local position, rotation and scale as the stored state. Global setters turn their
 * argument into the parent's frame first, and a node with no parent item gets a default transform
 * there.
 */
#include "engine/scene/Node2D.h"

#include <cmath>

namespace kv {

Transform2D Node2D::parent_global_transform() const {
    if (const CanvasItem* p = get_parent_item()) {
        return p->get_global_transform();
    }
    return {};
}

void Node2D::set_transform(const Transform2D& t) {
    position_ = t.origin;
    // Goes through the setter so that the cached turned_ vector, which get_transform reads, stays
    // in step.
    set_rotation(t.get_rotation());
    scale_ = t.get_scale();
}

void Node2D::set_global_position(Vec2 p) {
    position_ = parent_global_transform().affine_inverse().xform(p);
}

void Node2D::set_global_rotation(float r) {
    set_rotation(r - parent_global_transform().get_rotation());
}

void Node2D::set_global_transform(const Transform2D& t) {
    set_transform(parent_global_transform().affine_inverse() * t);
}

}  // namespace kv
