/*
 * Moves a body up to its first contact, or only asks whether such a move would touch something.
 * Both calls refuse a non-finite step and leave the sweep to PhysicsWorld::cast_motion with the
 * same margin. move_and_collide sweeps from the current global transform and then writes the
 * position, while test_move sweeps from the caller's pose and writes at most `out`.
 */
#include "engine/physics/KinematicBody2D.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"

namespace kv {

namespace {

// A NaN step would silently teleport the body to nowhere.
bool finite_motion(const Node& body, Vec2 d) {
    if (std::isfinite(d.x) && std::isfinite(d.y)) {
        return true;
    }
    log_once(LogLevel::Warning, "nonfinite-move:" + body.get_name(),
             fmt::format("KinematicBody2D '{}': refused a non-finite move ({}, {})",
                         body.get_name(), d.x, d.y));
    return false;
}

}  // namespace

std::optional<KinematicCollision> KinematicBody2D::move_and_collide(Vec2 displacement) {
    if (!finite_motion(*this, displacement)) {
        return std::nullopt;
    }
    const Transform2D from = get_global_transform();
    std::optional<KinematicCollision> hit;
    if (PhysicsWorld* world = get_world()) {
        hit = world->cast_motion(*this, from, displacement, SAFE_MARGIN);
    }
    // Without a world there is no sweep, so the body makes the whole displacement unhindered.
    const Vec2 travel = hit ? hit->travel : displacement;
    if (travel != Vec2{}) {
        set_global_position(from.origin + travel);
    }
    return hit;
}

bool KinematicBody2D::test_move(const Transform2D& from, Vec2 displacement,
                                KinematicCollision* out) const {
    PhysicsWorld* world = get_world();
    if (!world || !finite_motion(*this, displacement)) {
        return false;
    }
    std::optional<KinematicCollision> hit =
        world->cast_motion(*this, from, displacement, SAFE_MARGIN);
    // A free move leaves `*out` as it was, so callers must check the result first.
    if (hit && out) {
        *out = *hit;
    }
    return hit.has_value();
}

}  // namespace kv
