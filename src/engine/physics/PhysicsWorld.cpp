/*
 * Keeps the ids of a tree's bodies and areas and answers two questions about their circles: where
 * a moving body first touches another, and which bodies an area overlaps. Both resolve the ids at
 * query time and filter by the other body's layer against the asker's mask. A sweep solves a
 * quadratic for each pair of circles, keeps the earliest contact, and lets an overlap at the start
 * outrank them all. Nothing here moves a node; the caller applies the returned travel.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/physics/Area2D.h"
#include "engine/physics/PhysicsBody2D.h"
#include "engine/scene/SceneTree.h"

namespace kv {

namespace {

// Sweep arithmetic runs in doubles: positions reach thousands of units and the
// safe margin is a hundredth of one.
struct DVec {
    double x = 0.0, y = 0.0;
    DVec() = default;
    DVec(double x_, double y_) : x(x_), y(y_) {}
    explicit DVec(Vec2 v) : x(v.x), y(v.y) {}
    DVec operator+(DVec o) const { return {x + o.x, y + o.y}; }
    DVec operator-(DVec o) const { return {x - o.x, y - o.y}; }
    DVec operator*(double s) const { return {x * s, y * s}; }
    double dot(DVec o) const { return x * o.x + y * o.y; }
    double length() const { return std::sqrt(dot(*this)); }
    Vec2 to_vec2() const { return {x, y}; }
};

/// Earliest t in [0, 1] at which circles `gap` apart along `m` (= mover − other)
/// come within `reach` while the mover moves by `d`; nothing if they never do.
/// Assumes they start at least `reach` apart.
std::optional<double> time_of_contact(DVec m, DVec d, double reach) {
    const double c = m.dot(m) - reach * reach;
    const double b = m.dot(d);
    const double dd = d.dot(d);
    // Already within reach counts as contact at 0 only when moving inward, so a body resting at
    // the surface or inside the margin can still slide along or leave.
    if (c <= 0.0) {
        return b < 0.0 ? std::optional<double>(0.0) : std::nullopt;
    }
    if (dd == 0.0 || b >= 0.0) {
        return std::nullopt;  // still, or moving apart
    }
    const double disc = b * b - dd * c;
    if (disc <= 0.0) {
        return std::nullopt;  // passes by, at most grazing a single point
    }
    // Dividing c by the sum avoids subtracting two nearly equal numbers, which would lose digits
    // when c is small.
    const double t = c / (-b + std::sqrt(disc));  // the smaller root, stably
    return t <= 1.0 ? std::optional<double>(t) : std::nullopt;
}

Vec2 unit_or(DVec v, Vec2 fallback) {
    const double l = v.length();
    return l > 0.0 ? (v * (1.0 / l)).to_vec2() : fallback;
}

struct Candidate {
    PhysicsBody2D* body = nullptr;
    CollisionShape2D* body_shape = nullptr;
    CollisionShape2D* mover_shape = nullptr;
    Circle mover, other;
};

}  // namespace

PhysicsWorld* PhysicsWorld::of(SceneTree* tree) {
    return tree ? &tree->service<PhysicsWorld>() : nullptr;
}

void PhysicsWorld::add(CollisionObject2D* object) {
    if (!object) {
        return;
    }
    // The queries static_cast ids by the list they come from without a check, so this sorting must
    // hold.
    std::vector<NodeId>& list = node_cast<PhysicsBody2D>(object) ? bodies_ : areas_;
    if (std::find(list.begin(), list.end(), object->get_id()) == list.end()) {
        list.push_back(object->get_id());
    }
}

void PhysicsWorld::remove(CollisionObject2D* object) {
    if (object) {
        // The id is erased from both lists, so no type test is needed, and removing an
        // unregistered object changes nothing.
        std::erase(bodies_, object->get_id());
        std::erase(areas_, object->get_id());
    }
}

std::vector<PhysicsBody2D*> PhysicsWorld::get_bodies() const {
    std::vector<PhysicsBody2D*> out;
    for (NodeId id : bodies_) {
        if (Node* n = id.resolve()) {
            out.push_back(static_cast<PhysicsBody2D*>(n));
        }
    }
    return out;
}

std::vector<Area2D*> PhysicsWorld::get_areas() const {
    std::vector<Area2D*> out;
    for (NodeId id : areas_) {
        if (Node* n = id.resolve()) {
            out.push_back(static_cast<Area2D*>(n));
        }
    }
    return out;
}

std::optional<KinematicCollision> PhysicsWorld::cast_motion(const PhysicsBody2D& mover,
                                                            const Transform2D& from, Vec2 motion,
                                                            float safe_margin) const {
    // The mover's circles are placed once at `from`, not at its present pose, so a hypothetical
    // start works too.
    std::vector<std::pair<CollisionShape2D*, Circle>> mine;
    for (CollisionShape2D* shape : mover.get_shapes()) {
        mine.emplace_back(shape, shape->circle_for(from));
    }
    if (mine.empty()) {
        return std::nullopt;
    }
    const DVec d(motion);
    double best_overlap = -1.0;
    double first_t = std::numeric_limits<double>::infinity();
    double stop_t = 1.0;
    Candidate best;
    bool overlapping = false;

    for (NodeId id : bodies_) {
        Node* node = id.resolve();
        auto* body = static_cast<PhysicsBody2D*>(node);
        // The test is one-way: the other body's mask and its exceptions play no part.
        if (!node || body == &mover ||
            (body->get_collision_layer() & mover.get_collision_mask()) == 0 ||
            mover.has_collision_exception_with(body)) {
            continue;
        }
        for (CollisionShape2D* body_shape : body->get_shape_children()) {
            if (body_shape->is_disabled()) {
                continue;
            }
            const Circle other = body_shape->global_circle();
            for (const auto& [mover_shape, self] : mine) {
                const DVec m = DVec(self.center) - DVec(other.center);
                const double reach = static_cast<double>(self.radius) + other.radius;
                const double depth = reach - m.length();
                const Candidate cand{body, body_shape, mover_shape, self, other};
                // Radii 5 and 3 with centres 6 apart give depth 2, an overlap; exactly touching
                // gives 0 and goes on to the sweep. The deepest overlap is reported, and it
                // replaces any contact found earlier because best_overlap starts below zero.
                if (depth > 0.0) {
                    if (depth > best_overlap) {
                        best_overlap = depth;
                        best = cand;
                    }
                    overlapping = true;
                    continue;
                }
                // Once anything overlaps, travel will be zero, so later sweeps are pointless and
                // must not overwrite `best`.
                if (overlapping) {
                    continue;
                }
                const std::optional<double> t = time_of_contact(m, d, reach);
                if (!t) {
                    continue;
                }
                const double safe = time_of_contact(m, d, reach + safe_margin).value_or(0.0);
                // The stop is the minimum over all pairs that would touch, not just the reported
                // one, since another pair may reach its margin sooner. In the example above a
                // margin of 1 gives reach 5 and t = 75 / (80 + 40) = 0.625.
                stop_t = std::min(stop_t, std::min(safe, *t));
                // Strictly less, so on a tie the body registered first wins.
                if (*t < first_t) {
                    first_t = *t;
                    best = cand;
                }
            }
        }
    }
    if (!overlapping && !best.body) {
        return std::nullopt;
    }

    KinematicCollision hit;
    hit.collider = best.body;
    hit.collider_shape = best.body_shape;
    hit.local_shape = best.mover_shape;
    const DVec other_c(best.other.center);
    DVec mover_c(best.mover.center);
    if (overlapping) {
        hit.started_overlapping = true;
        stop_t = 0.0;
    } else {
        // The normal and position are taken at the moment of touching, not at the earlier stop
        // that leaves the margin.
        mover_c = mover_c + d * first_t;
    }
    // Used when the centres coincide and give no direction: against the motion, or a fixed unit
    // vector when there is none.
    const Vec2 away = motion == Vec2{} ? Vec2{0.0f, -1.0f} : -motion.normalized();
    hit.normal = unit_or(mover_c - other_c, away);
    hit.position = (other_c + DVec(hit.normal) * best.other.radius).to_vec2();
    hit.travel = (d * stop_t).to_vec2();
    hit.remainder = motion - hit.travel;
    return hit;
}

std::vector<PhysicsBody2D*> PhysicsWorld::bodies_overlapping(const Area2D& area) const {
    std::vector<PhysicsBody2D*> out;
    const std::vector<Circle> mine = area.global_circles();
    if (mine.empty()) {
        return out;
    }
    for (PhysicsBody2D* body : get_bodies()) {
        if ((body->get_collision_layer() & area.get_collision_mask()) == 0) {
            continue;
        }
        const std::vector<Circle> theirs = body->global_circles();
        const bool touching = std::any_of(mine.begin(), mine.end(), [&](const Circle& a) {
            return std::any_of(theirs.begin(), theirs.end(), [&](const Circle& b) {
                const double reach = static_cast<double>(a.radius) + b.radius;
                const DVec m = DVec(a.center) - DVec(b.center);
                // Squared distances need no root; the strict test means that merely touching
                // circles do not overlap.
                return m.dot(m) < reach * reach;
            });
        });
        if (touching) {
            out.push_back(body);
        }
    }
    return out;
}

}  // namespace kv
