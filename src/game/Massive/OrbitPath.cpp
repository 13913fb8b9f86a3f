#include "game/Massive/OrbitPath.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <map>
#include <utility>

#include "engine/render/Line2D.h"
#include "engine/scene/Path2D.h"
#include "engine/scene/PathFollow2D.h"
#include "game/Massive/Gravity.h"

namespace kv {

std::vector<Vec2> OrbitPath::ellipse_points(double a, double b) {
    if (!std::isfinite(a) || a < 0.0) {
        return {Vec2{}};
    }
    if (!std::isfinite(b) || b <= 0.0) {
        b = a;
    }
    // Beyond this an orbit would be a path of millions of points, far off any screen.
    constexpr double MAX_SAMPLED = 100000.0;
    const long whole_a = static_cast<long>(std::trunc(std::min(a, MAX_SAMPLED)));
    auto half_height = [&](long x) {
        double t = 1.0 - static_cast<double>(x) * static_cast<double>(x) / (a * a);
        return b * std::sqrt(t > 0.0 ? t : 0.0);
    };
    std::vector<Vec2> points;
    points.reserve(static_cast<std::size_t>(4 * whole_a + 1));
    for (long x = -whole_a; x <= whole_a - 1; ++x) {
        points.emplace_back(static_cast<double>(x), half_height(x));
    }
    for (long x = whole_a; x >= -whole_a + 1; --x) {
        points.emplace_back(static_cast<double>(x), -half_height(x));
    }
    points.emplace_back(-a, 0.0);
    return points;
}

namespace {

/// The orbit drawn as a faint dotted ring behind the bodies.
void add_orbit_line(Path2D& path) {
    const auto& points = path.get_curve().get_baked_points();
    if (points.size() < 3) {
        return;
    }
    std::vector<Vec2> ring;
    ring.reserve(points.size() / 4 + 2);
    for (std::size_t i = 0; i < points.size(); i += 4) {
        ring.push_back(points[i]);
    }
    ring.push_back(points.back());
    auto line = std::make_unique<Line2D>("OrbitLine");
    line->set_points(std::move(ring));
    line->set_width(6.0f);
    line->set_texture("Assets/Imgs/Massive/orbit_dot.png");
    line->set_texture_mode(Line2D::TextureMode::Tile);
    line->set_default_color(Color{1.0f, 1.0f, 1.0f, 0.55f});
    line->set_z_index(-1);
    path.add_child(std::move(line));
}

}  // namespace

Curve2D OrbitPath::ellipse_curve(double a, double b) {
    // A level's orbits are laid out anew for every flight a tool flies: keep the last
    // few, baked (the same points give the same baking, so a copy is the curve itself).
    constexpr std::size_t KEPT = 16;
    // Keyed by the bits: -0 and 0 (or two NaNs) lay out differently.
    thread_local std::map<std::pair<std::uint64_t, std::uint64_t>, Curve2D> kept;
    const std::pair key{std::bit_cast<std::uint64_t>(a), std::bit_cast<std::uint64_t>(b)};
    if (auto found = kept.find(key); found != kept.end()) {
        return found->second;
    }
    Curve2D curve;
    for (Vec2 p : ellipse_points(a, b)) {
        curve.add_point(p);
    }
    // Orbits far larger than any screen are not worth the room.
    constexpr int KEPT_POINTS = 20000;
    if (curve.get_point_count() > KEPT_POINTS) {
        return curve;
    }
    curve.get_baked_length();
    if (kept.size() >= KEPT) {
        kept.clear();
    }
    kept.emplace(key, curve);
    return curve;
}

void OrbitPath::advance(PathFollow2D& follower, double mass, double r, double a, double delta,
                        double velocity_multiplier, int revolving_direction) {
    const double step =
        direction(revolving_direction) * speed(mass, r, a) * delta * velocity_multiplier;
    follower.set_offset(static_cast<float>(static_cast<double>(follower.get_offset()) + step));
}

double OrbitPath::speed(double mass, double r, double a) {
    if (!(r > 0.0) || !(a > 0.0) || !std::isfinite(mass)) {
        return 0.0;
    }
    double squared = Gravity::G * std::fabs(mass) * (2.0 / r - 1.0 / a);
    if (!(squared > 0.0) || !std::isfinite(squared)) {
        return 0.0;
    }
    return std::sqrt(squared);
}

OrbitPath::Attached OrbitPath::attach(Node2D& system, const Node2D& orbiter, double b,
                                      const std::string& suffix) {
    Attached out;
    out.a = orbiter.get_position().length();
    auto path = std::make_unique<Path2D>("Orbit" + suffix);
    path->set_curve(ellipse_curve(out.a, b > 0.0 ? b : out.a));
    out.orbit = system.add_child(std::move(path));
    add_orbit_line(*out.orbit);
    auto follower = std::make_unique<PathFollow2D>("PathFollow" + suffix);
    follower->set_loop(true);
    follower->set_rotate(false);
    out.follower = out.orbit->add_child(std::move(follower));
    // Entering the path put it at offset 0; the first step measures r from here.
    out.follower->set_position(orbiter.get_position());
    return out;
}

}  // namespace kv
