#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/Transform2D.h"
#include "engine/physics/KinematicCollision.h"
#include "engine/scene/NodeId.h"

namespace kv {

class Area2D;
class CollisionObject2D;
class PhysicsBody2D;
class SceneTree;

/// The bodies and areas of one scene tree, reached as
/// `tree->service<PhysicsWorld>()`. Objects register themselves while inside
/// the tree; ids are kept, so a freed object is simply skipped. Queries walk
/// objects in registration order, which keeps results deterministic.
class PhysicsWorld {
  public:
    /// The world of `tree`; nullptr for a null tree.
    static PhysicsWorld* of(SceneTree* tree);

    void add(CollisionObject2D* object);
    void remove(CollisionObject2D* object);

    /// Live registered bodies (not areas), in registration order.
    std::vector<PhysicsBody2D*> get_bodies() const;
    /// Live registered areas, in registration order.
    std::vector<Area2D*> get_areas() const;

    /// Sweeps `mover`'s circles from the global pose `from` by `motion`
    /// against bodies whose layer matches `mover`'s mask (never `mover`
    /// itself nor its exceptions). Returns the first contact with the travel
    /// that keeps `safe_margin` clear of it, or nothing for a free move.
    std::optional<KinematicCollision> cast_motion(const PhysicsBody2D& mover,
                                                  const Transform2D& from, Vec2 motion,
                                                  float safe_margin) const;

    /// Bodies with a circle strictly overlapping `area`'s circles and a layer
    /// matching its mask, in registration order.
    std::vector<PhysicsBody2D*> bodies_overlapping(const Area2D& area) const;

  private:
    // Kept apart so that queries need no type test per object.
    std::vector<NodeId> bodies_;
    std::vector<NodeId> areas_;
};

}  // namespace kv
