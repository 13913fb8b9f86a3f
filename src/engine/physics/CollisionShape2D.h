#pragma once

#include <string>

#include "engine/core/Transform2D.h"
#include "engine/scene/Node2D.h"

namespace kv {

class CollisionObject2D;

/// A world-space circle: centre in canvas units, radius in canvas units.
struct Circle {
    Vec2 center;
    float radius = 0.0f;
};

/// A circle collision shape, a direct child of a body or area. Each shape owns
/// its own radius (design units, before scaling), so resizing one never
/// resizes another. Its position, rotation and scale are relative to the owning
/// object; the world radius is the radius times the largest absolute scale
/// component of the combined transform (rotation does not matter for circles).
class CollisionShape2D : public Node2D {
  public:
    explicit CollisionShape2D(std::string name = "CollisionShape2D", float radius = 10.0f);

    /// Radius before scaling; negative or non-finite values are refused (logged, kept).
    void set_radius(float radius);
    float get_radius() const { return radius_; }

    /// A disabled shape takes part in no query.
    void set_disabled(bool disabled) { disabled_ = disabled; }
    bool is_disabled() const { return disabled_; }

    /// The body or area this shape belongs to (its parent), or nullptr.
    CollisionObject2D* get_collision_object() const;

    /// The circle in canvas space when the owner stands at `owner_global`.
    Circle circle_for(const Transform2D& owner_global) const;
    /// The circle in canvas space at the owner's present global transform.
    Circle global_circle() const;

  private:
    float radius_;
    bool disabled_ = false;
};

}  // namespace kv
