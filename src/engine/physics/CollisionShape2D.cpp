/*
 * Gives a shape's circle in world coordinates: the centre is the transform's origin, the radius is
 * scaled by the longer axis. The owner's pose can be passed in, to get the circle for a place
 * where the owner does not stand.
 */
#include "engine/physics/CollisionShape2D.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/physics/CollisionObject2D.h"

namespace kv {

namespace {

// Circles stay circles: a non-uniform scale grows them by its larger axis.
float radius_scale(const Transform2D& t) {
    // Axis lengths 2 and 3 turn radius 10 into 30.
    return std::max(t.x.length(), t.y.length());
}

}  // namespace

CollisionShape2D::CollisionShape2D(std::string name, float radius)
    : Node2D(std::move(name)), radius_(10.0f) {
    // The member already holds 10, which stays if `radius` is refused.
    set_radius(radius);
}

void CollisionShape2D::set_radius(float radius) {
    // NaN compares false with 0, so it needs the `isfinite` test; zero is accepted.
    if (!std::isfinite(radius) || radius < 0.0f) {
        log_warn("CollisionShape2D '{}': refused radius {}, keeping {}", get_name(), radius,
                 radius_);
        return;
    }
    radius_ = radius;
}

CollisionObject2D* CollisionShape2D::get_collision_object() const {
    return node_cast<CollisionObject2D>(get_parent());
}

Circle CollisionShape2D::circle_for(const Transform2D& owner_global) const {
    Transform2D t = owner_global * get_transform();
    return {t.origin, radius_ * radius_scale(t)};
}

Circle CollisionShape2D::global_circle() const {
    Transform2D t = get_global_transform();
    return {t.origin, radius_ * radius_scale(t)};
}

}  // namespace kv
