#pragma once

#include "engine/core/Vec2.h"
#include "engine/scene/Node.h"
#include "engine/scene/NodeId.h"

namespace kv {

class CollisionObject2D;
class CollisionShape2D;

/// The first contact of a sweep. Positions are canvas (global) coordinates.
/// `normal` is a unit vector on the collider's surface pointing toward the
/// moving body. `travel` + `remainder` = the requested displacement.
struct KinematicCollision {
    NodeRef<CollisionObject2D> collider;       ///< the touched body (empty once freed)
    NodeRef<CollisionShape2D> collider_shape;  ///< its touched shape
    NodeRef<CollisionShape2D> local_shape;     ///< the mover's shape that touched
    Vec2 position;                             ///< contact point on the collider's circle
    Vec2 normal;                               ///< from the collider toward the mover
    Vec2 travel;                               ///< displacement actually made
    Vec2 remainder;                            ///< displacement left over
    bool started_overlapping = false;          ///< the shapes overlapped before the move

    /// The touched body, or nullptr once it has been freed.
    CollisionObject2D* get_collider() const { return collider.get(); }
    Vec2 get_position() const { return position; }
    Vec2 get_normal() const { return normal; }
    Vec2 get_travel() const { return travel; }
    Vec2 get_remainder() const { return remainder; }
};

}  // namespace kv
