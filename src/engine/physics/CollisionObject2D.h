#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/physics/CollisionShape2D.h"
#include "engine/scene/Node2D.h"

namespace kv {

class PhysicsWorld;

/// Base of bodies and areas: collision layer and mask bit sets and the circle
/// shapes among its direct children. Layer bit i is value 1 << i (bits 0..31);
/// the defaults are layer 1 and mask 1. An object joins its tree's PhysicsWorld
/// while it is inside the tree (subclasses need not call any base hook for it).
class CollisionObject2D : public Node2D {
  public:
    explicit CollisionObject2D(std::string name = "CollisionObject2D");
    ~CollisionObject2D() override;

    void set_collision_layer(std::uint32_t layer) { layer_ = layer; }
    std::uint32_t get_collision_layer() const { return layer_; }
    void set_collision_mask(std::uint32_t mask) { mask_ = mask; }
    std::uint32_t get_collision_mask() const { return mask_; }
    /// Sets or clears bit `bit` (0..31; others are logged and ignored).
    void set_collision_layer_bit(int bit, bool on);
    bool get_collision_layer_bit(int bit) const;
    void set_collision_mask_bit(int bit, bool on);
    bool get_collision_mask_bit(int bit) const;

    /// The enabled CollisionShape2D direct children, in child order.
    std::vector<CollisionShape2D*> get_shapes() const;
    /// Every CollisionShape2D direct child, disabled ones too, in child order.
    const std::vector<CollisionShape2D*>& get_shape_children() const;
    /// World circles of the enabled shapes with this object at `global_pose`.
    std::vector<Circle> circles_at(const Transform2D& global_pose) const;
    /// World circles of the enabled shapes where the object stands now.
    std::vector<Circle> global_circles() const { return circles_at(get_global_transform()); }

    /// The world this object is registered with, or nullptr outside a tree.
    PhysicsWorld* get_world() const;

  protected:
    /// Hooks for subclasses, run after (un)registration with the world.
    virtual void on_physics_enter() {}
    virtual void on_physics_exit() {}
    void on_children_changed() override { shapes_valid_ = false; }

  private:
    void join_world();
    void leave_world();

    std::uint32_t layer_ = 1;
    std::uint32_t mask_ = 1;
    SceneTree* joined_tree_ = nullptr;
    // Sweeps read the shapes every tick; the child list rarely changes.
    mutable std::vector<CollisionShape2D*> shapes_;
    mutable bool shapes_valid_ = false;
};

}  // namespace kv
