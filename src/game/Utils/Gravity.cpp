#include "game/Utils/Gravity.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Math.h"
#include "engine/physics/KinematicBody2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/Massive/MassiveCore.h"

namespace kv {

namespace {

// The law's exponent: not Newton's 2, and every recorded solution depends on it.
constexpr double FIELD_EXPONENT = 2.1;

// Slack of the broad phase below, well above float error and the sweep's safe margin.
constexpr float BROAD_PHASE_SLACK = 1.0f;

/// Distance from `p` to the segment from `a` to `a + d`.
float segment_distance(Vec2 a, Vec2 d, Vec2 p) {
    const float len2 = d.length_squared();
    const float t = len2 > 0.0f ? std::clamp((p - a).dot(d) / len2, 0.0f, 1.0f) : 0.0f;
    return (a + d * t).distance_to(p);
}

}  // namespace

Vec2 Gravity::compute_gravity(double mass, Vec2 distance_vect) {
    const double rx = distance_vect.x;
    const double ry = distance_vect.y;
    const double d = std::sqrt(rx * rx + ry * ry);
    // At the body's very centre the direction is undefined; shapes keep play away from it.
    if (d == 0.0) {
        return {};
    }
    const double strength = G * mass / std::pow(d, FIELD_EXPONENT);
    return {strength * rx / d, strength * ry / d};
}

Vec2 Gravity::calculate_gravity(const std::vector<NodeRef<MassiveCore>>& massives, Vec2 point) {
    double fx = 0.0;
    double fy = 0.0;
    for (const auto& ref : massives) {
        if (const MassiveCore* body = ref.get()) {
            const Vec2 f = compute_gravity(body->get_mass(), point - body->get_global_position());
            fx += f.x;
            fy += f.y;
        }
    }
    return {fx, fy};
}

Vec2 Gravity::calculate_gravity(std::span<const MassPoint> bodies, Vec2 point) {
    double fx = 0.0;
    double fy = 0.0;
    for (const MassPoint& body : bodies) {
        const Vec2 f = compute_gravity(body.mass, point - body.position);
        fx += f.x;
        fy += f.y;
    }
    return {fx, fy};
}

Vec2 Gravity::calculate_velocity(Vec2 initial_velocity, Vec2 gravity, double delta_t) {
    return {initial_velocity.x - 0.5 * gravity.x * delta_t,
            initial_velocity.y - 0.5 * gravity.y * delta_t};
}

Vec2 Gravity::displacement(Vec2 velocity, double delta_t) {
    const double k = delta_t * static_cast<double>(FUTURE_COEF);
    return {velocity.x * k, velocity.y * k};
}

Gravity::Step Gravity::step(Vec2 velocity, Vec2 gravity, double delta_t) {
    const Vec2 v = calculate_velocity(velocity, gravity, delta_t);
    return {v, displacement(v, delta_t)};
}

double Gravity::get_angle_from_velocity(Vec2 velocity) {
    return std::atan2(static_cast<double>(velocity.y), static_cast<double>(velocity.x)) + PI / 2.0;
}

std::int64_t Gravity::points_for_bodies(std::int64_t massive_count) {
    return std::max<std::int64_t>(400 - 80 * massive_count, 50);
}

std::vector<Gravity::MassPoint> Gravity::mass_points(
    const std::vector<NodeRef<MassiveCore>>& massives) {
    std::vector<MassPoint> points;
    points.reserve(massives.size());
    for (const auto& ref : massives) {
        if (const MassiveCore* body = ref.get()) {
            points.push_back({body->get_mass(), body->get_global_position()});
        }
    }
    return points;
}

std::vector<Vec2> Gravity::trace(Vec2 global_position, Vec2 initial_velocity, double delta_t,
                                 const NearTest& near, const TestMove& exact) const {
    // Bodies are taken where they stand now: moving ones are not advanced.
    const std::vector<MassPoint> bodies = mass_points(massives);
    std::vector<Vec2> points;
    points.reserve(static_cast<std::size_t>(std::max<std::int64_t>(points_nbr, 0)));
    Vec2 v = initial_velocity;
    Vec2 offset;
    // The pose of the next test; turned into a transform (trigonometry) only
    // for the moves the exact test has to see.
    Vec2 from = global_position;
    Vec2 from_velocity = v;
    for (std::int64_t i = 0; i < points_nbr; ++i) {
        const Step s = step(v, calculate_gravity(bodies, global_position + offset), delta_t);
        v = s.velocity;
        if (exact && (!near || near(from, s.displacement))) {
            const float heading = static_cast<float>(get_angle_from_velocity(from_velocity));
            if (exact(Transform2D::from_trs(from, heading, {1.0f, 1.0f}), s.displacement)) {
                break;
            }
        }
        // The next test starts from the offset before this step's move: the
        // drawn path thereby ends on the first point whose move reaches a body.
        from = global_position + offset;
        from_velocity = v;
        offset += s.displacement;
        points.push_back(offset);
    }
    return points;
}

std::vector<Vec2> Gravity::predict_path(Vec2 global_position, Vec2 initial_velocity, double delta_t,
                                        const TestMove& test_move) const {
    return trace(global_position, initial_velocity, delta_t, NearTest{}, test_move);
}

std::vector<Vec2> Gravity::predict_path(Vec2 global_position, Vec2 initial_velocity, double delta_t,
                                        const KinematicBody2D& player) const {
    const auto exact = [&player](const Transform2D& from, Vec2 motion) {
        return player.test_move(from, motion);
    };
    const PhysicsWorld* world = player.get_world();
    if (!world) {
        return predict_path(global_position, initial_velocity, delta_t, exact);
    }
    // Broad phase: nothing moves during a prediction, so the solid circles are
    // taken once, and a move whose swept reach stays clear of all of them skips
    // the exact test (which would find no contact either).
    std::vector<Circle> solids;
    for (const PhysicsBody2D* body : world->get_bodies()) {
        if (body != &player) {
            for (const Circle& c : body->global_circles()) {
                solids.push_back(c);
            }
        }
    }
    const Transform2D start = Transform2D::from_trs(global_position, 0.0f, {1.0f, 1.0f});
    float reach = 0.0f;
    for (const Circle& c : player.circles_at(start)) {
        reach = std::max(reach, c.center.distance_to(global_position) + c.radius);
    }
    const auto near = [&](Vec2 from, Vec2 motion) {
        return std::any_of(solids.begin(), solids.end(), [&](const Circle& c) {
            return segment_distance(from, motion, c.center) <= reach + c.radius + BROAD_PHASE_SLACK;
        });
    };
    return trace(global_position, initial_velocity, delta_t, near, exact);
}

}  // namespace kv
