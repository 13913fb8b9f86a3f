#pragma once

#include <string>
#include <vector>

#include "engine/physics/CollisionObject2D.h"
#include "engine/scene/NodeId.h"

namespace kv {

/// A solid object: other bodies' moves stop at its circles. Bodies listed as
/// exceptions are ignored by this body's own moves.
class PhysicsBody2D : public CollisionObject2D {
  public:
    explicit PhysicsBody2D(std::string name = "PhysicsBody2D")
        : CollisionObject2D(std::move(name)) {}

    /// This body's moves pass through `body` (until removed or `body` is freed).
    void add_collision_exception_with(Node* body);
    void remove_collision_exception_with(Node* body);
    /// True when `body` is one of this body's exceptions.
    bool has_collision_exception_with(const Node* body) const;

  private:
    std::vector<NodeId> exceptions_;
};

/// A body that never moves by physics (walls, fixed planets).
class StaticBody2D : public PhysicsBody2D {
  public:
    explicit StaticBody2D(std::string name = "StaticBody2D") : PhysicsBody2D(std::move(name)) {}
};

}  // namespace kv
