/*
 * Keeps an object's layer and mask bits, caches its shape children and registers it with the
 * physics world as it enters and leaves the tree. The shape list is rebuilt on the first request
 * after the children changed, while circles are computed anew at each call.
 */
#include "engine/physics/CollisionObject2D.h"

#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/SceneTree.h"

namespace kv {

namespace {

bool valid_bit(int bit) {
    if (bit < 0 || bit > 31) {
        log_warn("collision bit {} is outside 0..31; ignored", bit);
        return false;
    }
    return true;
}

std::uint32_t with_bit(std::uint32_t bits, int bit, bool on) {
    // Needs `bit` in 0..31; the unsigned 1 keeps bit 31 a valid shift. Bit 3 gives 8, so 5 becomes
    // 13 when switched on.
    const std::uint32_t m = std::uint32_t{1} << bit;
    return on ? (bits | m) : (bits & ~m);
}

}  // namespace

CollisionObject2D::CollisionObject2D(std::string name) : Node2D(std::move(name)) {
    // Signals rather than _enter_tree/_exit_tree, so subclasses that override
    // those without calling the base still join the world.
    tree_entered.connect(sigc::mem_fun(*this, &CollisionObject2D::join_world));
    tree_exiting.connect(sigc::mem_fun(*this, &CollisionObject2D::leave_world));
}

CollisionObject2D::~CollisionObject2D() = default;

void CollisionObject2D::set_collision_layer_bit(int bit, bool on) {
    if (valid_bit(bit)) {
        layer_ = with_bit(layer_, bit, on);
    }
}

bool CollisionObject2D::get_collision_layer_bit(int bit) const {
    // The range test must come first, since shifting by a negative count or by 32 is undefined;
    // such a bit reads as false, without the setters' warning.
    return bit >= 0 && bit <= 31 && (layer_ >> bit & 1u) != 0;
}

void CollisionObject2D::set_collision_mask_bit(int bit, bool on) {
    if (valid_bit(bit)) {
        mask_ = with_bit(mask_, bit, on);
    }
}

bool CollisionObject2D::get_collision_mask_bit(int bit) const {
    return bit >= 0 && bit <= 31 && (mask_ >> bit & 1u) != 0;
}

const std::vector<CollisionShape2D*>& CollisionObject2D::get_shape_children() const {
    // Callers get a reference to the cache itself, so a later call that refills it changes the
    // list they hold.
    if (!shapes_valid_) {
        shapes_.clear();
        for (int i = 0; i < get_child_count(); ++i) {
            if (auto* s = node_cast<CollisionShape2D>(get_child(i))) {
                shapes_.push_back(s);
            }
        }
        shapes_valid_ = true;
    }
    return shapes_;
}

std::vector<CollisionShape2D*> CollisionObject2D::get_shapes() const {
    std::vector<CollisionShape2D*> out;
    for (CollisionShape2D* s : get_shape_children()) {
        // Tested at each call and not while caching, because only a change of the child list marks
        // the cache stale.
        if (!s->is_disabled()) {
            out.push_back(s);
        }
    }
    return out;
}

std::vector<Circle> CollisionObject2D::circles_at(const Transform2D& global_pose) const {
    // Straight from the cached children: the aimer asks for every body's circles per frame.
    std::vector<Circle> out;
    for (CollisionShape2D* s : get_shape_children()) {
        if (!s->is_disabled()) {
            out.push_back(s->circle_for(global_pose));
        }
    }
    return out;
}

PhysicsWorld* CollisionObject2D::get_world() const {
    return joined_tree_ ? PhysicsWorld::of(joined_tree_) : nullptr;
}

void CollisionObject2D::join_world() {
    // Set first, because `get_world` answers from it.
    joined_tree_ = get_tree();
    if (PhysicsWorld* w = get_world()) {
        w->add(this);
    }
    on_physics_enter();
}

void CollisionObject2D::leave_world() {
    if (PhysicsWorld* w = get_world()) {
        w->remove(this);
    }
    on_physics_exit();
    // Cleared last, so that both the removal and the subclass hook can still reach the world
    // through `get_world`.
    joined_tree_ = nullptr;
}

}  // namespace kv
