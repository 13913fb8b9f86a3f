/*
 * Hands a new curve to the path and repositions its direct PathFollow2D children, whose positions
 * are stored rather than computed on read.
 */
#include "engine/scene/Path2D.h"

#include "engine/scene/PathFollow2D.h"

namespace kv {

void Path2D::set_curve(Curve2D curve) {
    curve_ = std::move(curve);
    update_followers();
}

void Path2D::update_followers() {
    for (Node* child : get_children()) {
        if (auto* f = node_cast<PathFollow2D>(child)) {
            f->update_position();
        }
    }
}

}  // namespace kv
