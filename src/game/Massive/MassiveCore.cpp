/*
 * Holds the mass and radius of a body, with the circle child as the radius's source on entering
 * and its follower whenever set_radius is called.
 */
#include "game/Massive/MassiveCore.h"

#include <cmath>

#include "engine/physics/CollisionShape2D.h"

namespace kv {

MassiveCore::MassiveCore(std::string name) : KinematicBody2D(std::move(name)) {}

void MassiveCore::set_mass(double new_mass) {
    mass_ = new_mass;
}

void MassiveCore::set_anti_matter(bool new_anti_matter) {
    anti_matter_ = new_anti_matter;
    // Dropping the old sign first makes repeated calls settle: 100 with true becomes -100 and
    // stays there, and false brings back 100.
    mass_ = new_anti_matter ? -std::fabs(mass_) : std::fabs(mass_);
}

void MassiveCore::_ready() {
    KinematicBody2D::_ready();
    if (const CollisionShape2D* shape = get_collision_shape()) {
        radius_ = shape->get_radius();
    }
}

CollisionShape2D* MassiveCore::get_collision_shape() const {
    return dynamic_cast<CollisionShape2D*>(find_child("CollisionShape2D"));
}

void MassiveCore::set_radius(double radius) {
    radius_ = radius;
    if (CollisionShape2D* shape = get_collision_shape()) {
        shape->set_radius(static_cast<float>(radius));
    }
}

}  // namespace kv
