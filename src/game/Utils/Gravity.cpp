#include "game/Utils/Gravity.h"

#include <algorithm>

#include "engine/core/Math.h"
#include "engine/core/PortableMath.h"
#include "engine/physics/KinematicBody2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/Massive/MassiveCore.h"
#include "game/Utils/GravityPowerTables.h"

namespace kv {

namespace {

// The field G × m ÷ d^2.1 along r ÷ d is G × m × r × (d²)^(−1.55). Every recorded
// solution depends on this exponent.
[[maybe_unused]] constexpr double SQUARED_DISTANCE_EXPONENT = -1.55;

// Slack of the broad phase below, well above float error and the sweep's safe margin.
constexpr float BROAD_PHASE_SLACK = 1.0f;

/// Distance from `p` to the segment from `a` to `a + d`.
float segment_distance(Vec2 a, Vec2 d, Vec2 p) {
    const float len2 = d.length_squared();
    const float t = len2 > 0.0f ? std::clamp((p - a).dot(d) / len2, 0.0f, 1.0f) : 0.0f;
    return (a + d * t).distance_to(p);
}

constexpr std::size_t WIDTH = sizeof(portable::Lanes) / sizeof(double);

/// Up to WIDTH bodies, lane by lane: position and G × mass. Unused lanes have no mass.
struct BodyLanes {
    portable::Lanes x{};
    portable::Lanes y{};
    portable::Lanes gm{};
    std::size_t count = 0;
};

/// The bodies in lanes, in their order.
std::vector<BodyLanes> lay_out(std::span<const Gravity::MassPoint> bodies) {
    std::vector<BodyLanes> chunks((bodies.size() + WIDTH - 1) / WIDTH);
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        BodyLanes& chunk = chunks[i / WIDTH];
        const std::size_t j = i % WIDTH;
        chunk.x[j] = bodies[i].position.x;
        chunk.y[j] = bodies[i].position.y;
        chunk.gm[j] = Gravity::G * bodies[i].mass;
        chunk.count = j + 1;
    }
    return chunks;
}

/// (d²)^(−1.55) lane by lane, from + − × ÷ and bit operations only, so its bits are the
/// same on every processor: d² = 2^e × m, m in [1, 2), gives 2^(−1.55 e) × m^(−1.55).
/// 2^(−1.55 e) is a table entry; m^(−1.55) a table entry for m's subinterval times a
/// short series for the rest. The one chain of dependent steps is short: it is the
/// prediction's cost. For 2^−659 ≤ d² < 2^660 (distances of 1e-99 to 1e99).
/// It comes in two factors, `series` × `table_part`, so that callers can fold their own
/// factors into the table part, off the chain.
[[gnu::always_inline]] inline void lane_distance_power(const portable::Lanes& d2,
                                                       portable::Lanes& series,
                                                       portable::Lanes& table_part) {
    using portable::LaneBits;
    using portable::Lanes;
    namespace gp = gravity_power;
    const LaneBits bits = __builtin_bit_cast(LaneBits, d2);
    const LaneBits i = (bits >> 46) & (gp::SUBINTERVALS - 1);
    // Biased exponent e + 1023, moved to the table's first exponent; a d² outside the
    // table (0 among them) reads its first entry, and its lane is thrown away.
    const LaneBits unchecked_k = (bits >> 52) - (1023 + gp::LOWEST_EXPONENT);
    const LaneBits k =
        unchecked_k & reinterpret_cast<LaneBits>(unchecked_k < gp::EXPONENT_POWERS.size());
    const Lanes m =
        __builtin_bit_cast(Lanes, (bits & 0x000fffffffffffffULL) | 0x3ff0000000000000ULL);
    const Lanes reciprocal = {gp::RECIPROCALS[i[0]], gp::RECIPROCALS[i[1]], gp::RECIPROCALS[i[2]],
                              gp::RECIPROCALS[i[3]], gp::RECIPROCALS[i[4]], gp::RECIPROCALS[i[5]],
                              gp::RECIPROCALS[i[6]], gp::RECIPROCALS[i[7]]};
    const Lanes power = {gp::POWERS[i[0]], gp::POWERS[i[1]], gp::POWERS[i[2]], gp::POWERS[i[3]],
                         gp::POWERS[i[4]], gp::POWERS[i[5]], gp::POWERS[i[6]], gp::POWERS[i[7]]};
    const auto& ep = gp::EXPONENT_POWERS;
    const Lanes scale = {ep[k[0]], ep[k[1]], ep[k[2]], ep[k[3]],
                         ep[k[4]], ep[k[5]], ep[k[6]], ep[k[7]]};
    const Lanes r = m * reciprocal - 1.0;
    const Lanes r2 = r * r;
    portable::detail::estrin8(gp::BINOMIALS, r, r2, r2 * r2, series);
    table_part = power * scale;
}

/// Sum of the bodies' fields at (px, py), added one by one in the bodies' order. The
/// vector code does the same roundings in every build and on every processor, so the
/// bits are the same everywhere.
[[gnu::always_inline]] inline Vec2 sum_fields(std::span<const BodyLanes> chunks, double px,
                                              double py) {
    using portable::Lanes;
    double fx = 0.0;
    double fy = 0.0;
    for (const BodyLanes& chunk : chunks) {
        const Lanes rx = px - chunk.x;
        const Lanes ry = py - chunk.y;
        const Lanes d2 = rx * rx + ry * ry;
        Lanes series;
        Lanes table_part;
        lane_distance_power(d2, series, table_part);
        const Lanes strength_part = chunk.gm * table_part;
        const Lanes ax = series * (rx * strength_part);
        const Lanes ay = series * (ry * strength_part);
        for (std::size_t j = 0; j < chunk.count; ++j) {
            // At a body's very centre the direction is undefined; shapes keep play away from it.
            if (d2[j] != 0.0) {
                fx += ax[j];
                fy += ay[j];
            }
        }
    }
    return {fx, fy};
}

#if defined(__x86_64__) && defined(__GNUC__)
// The same arithmetic with AVX2's wider registers, where the processor has them: half
// the instructions, the same roundings (no fused multiply-adds), so the same bits.
__attribute__((target("avx2"))) Vec2 sum_fields_avx2(std::span<const BodyLanes> chunks, double px,
                                                     double py) {
    return sum_fields(chunks, px, py);
}

// Static initialisers may run before the processor model is known: ask for it first.
const bool HAS_AVX2 = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
}();
#endif

Vec2 field_at(std::span<const BodyLanes> chunks, Vec2 point) {
#if defined(__x86_64__) && defined(__GNUC__)
    if (HAS_AVX2) {
        return sum_fields_avx2(chunks, point.x, point.y);
    }
#endif
    return sum_fields(chunks, point.x, point.y);
}

}  // namespace

double Gravity::distance_power(double d2) {
    portable::Lanes series;
    portable::Lanes table_part;
    lane_distance_power(portable::Lanes{} + d2, series, table_part);
    return series[0] * table_part[0];
}

Vec2 Gravity::compute_gravity(double mass, Vec2 distance_vect) {
    const MassPoint body{mass, {}};
    return field_at(lay_out({&body, 1}), distance_vect);
}

Vec2 Gravity::calculate_gravity(const std::vector<NodeRef<MassiveCore>>& massives, Vec2 point) {
    return calculate_gravity(mass_points(massives), point);
}

Vec2 Gravity::calculate_gravity(std::span<const MassPoint> bodies, Vec2 point) {
    return field_at(lay_out(bodies), point);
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
    return portable::atan2(velocity.y, velocity.x) + PI / 2.0;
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
    const std::vector<BodyLanes> bodies = lay_out(mass_points(massives));
    std::vector<Vec2> points;
    points.reserve(static_cast<std::size_t>(std::max<std::int64_t>(points_nbr, 0)));
    Vec2 v = initial_velocity;
    Vec2 offset;
    // The pose of the next test; turned into a transform (trigonometry) only
    // for the moves the exact test has to see.
    Vec2 from = global_position;
    Vec2 from_velocity = v;
    for (std::int64_t i = 0; i < points_nbr; ++i) {
        const Step s = step(v, field_at(bodies, global_position + offset), delta_t);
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
