#pragma once

#include <string>

#include "engine/physics/KinematicBody2D.h"

namespace kv {

class CollisionShape2D;

/// Base of every body with mass: a kinematic body (it moves only when its owner
/// moves it) with one circle shape, the child "CollisionShape2D".
///
/// `mass` feeds the gravity model (negative: anti-matter, repels). Settings are
/// written before the body enters the level, always through the setters; the
/// order matters because `set_mass` stores its value as given while
/// `set_anti_matter` forces the sign. Radii are in design units.
class MassiveCore : public KinematicBody2D {
  public:
    static constexpr double DEFAULT_MASS = 100.0;

    explicit MassiveCore(std::string name = "MassiveCore");

    double get_mass() const { return mass_; }
    bool is_anti_matter() const { return anti_matter_; }
    /// The body's radius: its circle's radius on entering, then whatever the look set.
    double get_radius() const { return radius_; }

    /// Stores `new_mass` unchanged.
    virtual void set_mass(double new_mass);
    /// Stores the flag and gives the mass the matching sign (magnitude kept).
    virtual void set_anti_matter(bool new_anti_matter);
    /// Freeze item hooks; the base does nothing.
    virtual void freez() {}
    virtual void unfreez() {}

    void _ready() override;

    /// The child "CollisionShape2D", or nullptr.
    CollisionShape2D* get_collision_shape() const;

  protected:
    /// Sets `radius` and the body's own circle to it.
    void set_radius(double radius);

    double mass_ = DEFAULT_MASS;
    bool anti_matter_ = false;
    double radius_ = 0.0;
};

}  // namespace kv
