#include "engine/physics/KinematicBody2D.h"

#include "engine/physics/PhysicsWorld.h"

namespace kv {

std::optional<KinematicCollision> KinematicBody2D::move_and_collide(Vec2 displacement) {
    const Transform2D from = get_global_transform();
    std::optional<KinematicCollision> hit;
    if (PhysicsWorld* world = get_world()) {
        hit = world->cast_motion(*this, from, displacement, SAFE_MARGIN);
    }
    const Vec2 travel = hit ? hit->travel : displacement;
    if (travel != Vec2{}) {
        set_global_position(from.origin + travel);
    }
    return hit;
}

bool KinematicBody2D::test_move(const Transform2D& from, Vec2 displacement,
                                KinematicCollision* out) const {
    PhysicsWorld* world = get_world();
    if (!world) {
        return false;
    }
    std::optional<KinematicCollision> hit =
        world->cast_motion(*this, from, displacement, SAFE_MARGIN);
    if (hit && out) {
        *out = *hit;
    }
    return hit.has_value();
}

}  // namespace kv
