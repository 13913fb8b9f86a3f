/*
 * Keeps the nodes that a body's own sweeps pass through, as ids without duplicates.
 */
#include "engine/physics/PhysicsBody2D.h"

#include <algorithm>

#include "engine/scene/Node.h"

namespace kv {

// One-sided: `body`'s own list is not touched, so its moves can still stop at this one.
void PhysicsBody2D::add_collision_exception_with(Node* body) {
    if (body && body != this && !has_collision_exception_with(body)) {
        exceptions_.push_back(body->get_id());
    }
}

void PhysicsBody2D::remove_collision_exception_with(Node* body) {
    if (body) {
        std::erase(exceptions_, body->get_id());
    }
}

bool PhysicsBody2D::has_collision_exception_with(const Node* body) const {
    return body &&
           std::find(exceptions_.begin(), exceptions_.end(), body->get_id()) != exceptions_.end();
}

}  // namespace kv
