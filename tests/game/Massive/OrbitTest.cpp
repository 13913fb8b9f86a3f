/*
 * Checks orbits at two levels: first the plain path and speed functions, then whole systems
 * stepped in a scene tree at 60 ticks a second. Several system tests take their expected values
 * from those same functions. The fixture gives a system its members before it joins the tree, and
 * a step must run before the orbiter's motion or a stopped state can be read. The freeze test
 * needs no tree, since it reads the multipliers directly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "BuildSettings.h"
#include "engine/input/InputEvent.h"
#include "engine/scene/Path2D.h"
#include "engine/scene/PathFollow2D.h"
#include "engine/scene/SceneTree.h"
#include "game/Massive/BinaryMassivesSystem.h"
#include "game/Massive/BlackHole.h"
#include "game/Massive/Gravity.h"
#include "game/Massive/OrbitPath.h"
#include "game/Massive/TriMassivesSystem.h"

namespace kv {
namespace {

constexpr double DT = 1.0 / 60.0;

std::unique_ptr<BlackHole> hole(const char* name, Vec2 at, double mass) {
    auto body = std::make_unique<BlackHole>(name);
    body->set_position(at);
    body->set_mass(mass);
    return body;
}

// A semi-axis of 150.7 is cut to 150 for the sampling: 4 * 150 points at whole x plus one closing
// point at (-150.7, 0) make 601. The heights still come from the uncut 150.7.
TEST(OrbitPath, EllipseIsSampledAtEveryWholeX) {
    const double a = 150.7;
    const double b = 50.0;
    std::vector<Vec2> p = OrbitPath::ellipse_points(a, b);
    ASSERT_EQ(p.size(), 4u * 150u + 1u);
    EXPECT_FLOAT_EQ(p.front().x, -150.0f);
    EXPECT_NEAR(p.front().y, b * std::sqrt(1.0 - 150.0 * 150.0 / (a * a)), 1e-4);
    EXPECT_FLOAT_EQ(p[p.size() - 2].x, -149.0f);
    EXPECT_NEAR(p[p.size() - 2].y, -b * std::sqrt(1.0 - 149.0 * 149.0 / (a * a)), 1e-4);
    EXPECT_FLOAT_EQ(p.back().x, static_cast<float>(-a));
    EXPECT_FLOAT_EQ(p.back().y, 0.0f);
    // The +y half runs left to right first: counter-clockwise on screen.
    EXPECT_GT(p[150].y, 0.0f);
    EXPECT_LT(p[3 * 150].y, 0.0f);

    // A b of zero or less stands for a circle of radius a.
    for (double flat : {0.0, -5.0}) {
        for (Vec2 q : OrbitPath::ellipse_points(100.0, flat)) {
            EXPECT_NEAR(q.length(), 100.0, 1e-3) << "b " << flat << " gives a circle";
        }
    }
    // A semi-axis that is not a number still yields a single point rather than an empty list.
    EXPECT_EQ(OrbitPath::ellipse_points(std::nan(""), 10.0).size(), 1u);
}

TEST(OrbitPath, SpeedFollowsVisVivaAndStopsWhereUndefined) {
    // The arguments are mass, r and a. With r equal to a, sqrt(G * M * (2 / r - 1 / a)) shrinks to
    // sqrt(G * M / a).
    EXPECT_NEAR(OrbitPath::speed(100.0, 150.0, 150.0) * 10.0, 365.1, 0.05);
    EXPECT_DOUBLE_EQ(OrbitPath::speed(-100.0, 150.0, 150.0), OrbitPath::speed(100.0, 150.0, 150.0));
    EXPECT_NEAR(OrbitPath::speed(100.0, 100.0, 150.0),
                std::sqrt(Gravity::G * 100.0 * (2.0 / 100.0 - 1.0 / 150.0)), 1e-9);
    // Cases where the formula gives no usable speed: r 300 with a 150 makes 2/300 - 1/150 = 0, r
    // 400 makes the term negative so that its root is not a number, and the last two would divide
    // by zero.
    const double stills[][3] = {{100, 300, 150}, {100, 400, 150}, {100, 10, 0}, {100, 0, 150}};
    for (const auto& s : stills) {
        EXPECT_EQ(OrbitPath::speed(s[0], s[1], s[2]), 0.0) << "r " << s[1] << " a " << s[2];
    }
    // A direction of 0 is mapped to -1 rather than to standing still.
    EXPECT_EQ(OrbitPath::direction(0), -1);
    EXPECT_EQ(OrbitPath::direction(1), 1);
}

/// A binary system of a centre (mass 100) and one orbiter at (-150, 0), in a tree.
struct BinaryFixture {
    SceneTree tree;
    BinaryMassivesSystem* system = nullptr;
    BlackHole* moon = nullptr;

    // The velocity multiplier is left at its default of 10, which the period test repeats as its
    // own factor. With fewer than 2 members no moon is made, so moon stays null and moon_local()
    // must not be called.
    BinaryFixture(int direction, double b, int members = 2) {
        auto made = std::make_unique<BinaryMassivesSystem>("System");
        made->set_position({360.0f, 600.0f});
        made->revolving_direction = direction;
        made->b = b;
        made->add_child(hole("Centre", {0.0f, 0.0f}, 100.0));
        if (members > 1) {
            moon = made->add_child(hole("Moon", {-150.0f, 0.0f}, 10.0));
        }
        system = tree.get_root()->add_child(std::move(made));
    }
    Vec2 moon_local() const { return moon->get_position(); }
};

TEST(OrbitingSystem, DirectionDecidesWhichWayTheOrbiterLeaves) {
    struct Case {
        int direction;
        bool goes_down;  // +y: across the bottom
    };
    for (Case c : {Case{1, true}, Case{-1, false}, Case{0, false}}) {
        BinaryFixture f(c.direction, 90.0);
        f.tree.step(DT);
        EXPECT_EQ(f.moon_local().y > 0.0f, c.goes_down) << "direction " << c.direction;
        // At r = a = 150 the speed is 365.1 units a second, so one tick covers about 6.1 units,
        // within the tolerance of 10.
        EXPECT_NEAR(f.moon_local().x, -150.0f, 10.0f);
    }
}

TEST(OrbitingSystem, ReturnsToItsStartAfterOnePeriod) {
    // The period, integrated independently over the sampled ellipse.
    const double a = 150.0;
    const double b = 90.0;
    const double factor = 10.0;
    std::vector<Vec2> p = OrbitPath::ellipse_points(a, b);
    double period = 0.0;
    // Each segment takes its length divided by the speed at its midpoint, and the sum is the time
    // for one lap. The midpoint's length serves as r because the ellipse is centred on the origin.
    for (std::size_t i = 1; i < p.size(); ++i) {
        Vec2 mid = (p[i - 1] + p[i]) * 0.5f;
        period += p[i - 1].distance_to(p[i]) / (OrbitPath::speed(100.0, mid.length(), a) * factor);
    }
    BinaryFixture f(1, b);
    f.tree.step(DT);
    const Vec2 start = f.moon_local();
    const int ticks = static_cast<int>(std::lround(period / DT));
    ASSERT_GT(ticks, 60);
    float farthest = 0.0f;
    for (int i = 0; i < ticks; ++i) {
        f.tree.step(DT);
        farthest = std::max(farthest, f.moon_local().distance_to(start));
    }
    // The far end of the orbit is 2 * a = 300 away. Without this check an orbiter that never moved
    // would pass the next one.
    EXPECT_GT(farthest, 2.0f * a - 1.0f);
    EXPECT_LT(f.moon_local().distance_to(start), 3.0f) << "one period of " << period << " s";
    EXPECT_NEAR(f.moon->get_global_position().x, 360.0f + f.moon_local().x, 1e-3f);
}

TEST(OrbitingSystem, RotationTurnsTheWholeOrbit) {
    BinaryFixture f(1, 90.0);
    f.system->set_rotation(static_cast<float>(M_PI / 2));
    f.tree.step(DT);
    // The left end (-150, 0) turned by a quarter turn lies above the system.
    EXPECT_NEAR(f.moon->get_global_position().x, 360.0f, 10.0f);
    // After the turn the path runs horizontally at this end, so the first tick shifts x by about 6
    // and y hardly at all; hence the tighter tolerance here.
    EXPECT_NEAR(f.moon->get_global_position().y, 600.0f - 150.0f, 1.0f);
}

TEST(OrbitingSystem, DebugKeysStopAndRestartABinarySystem) {
    if (!build::IS_DEBUG) {
        GTEST_SKIP() << "F3 and F4 act in debug builds only";
    }
    BinaryFixture f(1, 90.0);
    f.tree.step(DT);
    InputEvent f3 = InputEvent::key(0x4000003C, true);
    f.tree.dispatch_input(f3);
    EXPECT_FALSE(f.system->is_physics_processing());
    const Vec2 held = f.moon_local();
    f.tree.step(DT);
    EXPECT_EQ(f.moon_local(), held);
    InputEvent f4 = InputEvent::key(0x4000003D, true);
    f.tree.dispatch_input(f4);
    f.tree.step(DT);
    EXPECT_NE(f.moon_local(), held);
}

TEST(OrbitingSystem, SystemsWithoutAllMembersStandStill) {
    // A centre alone has nothing to revolve, and the triple below has one orbiter of two. In both
    // cases the first step switches physics processing off.
    BinaryFixture lone(1, 0.0, 1);
    lone.tree.step(DT);
    EXPECT_FALSE(lone.system->is_physics_processing());

    SceneTree tree;
    auto triple = std::make_unique<TriMassivesSystem>();
    triple->add_child(hole("Centre", {}, 100.0));
    BlackHole* only = triple->add_child(hole("One", {-100.0f, 0.0f}, 10.0));
    TriMassivesSystem* t = tree.get_root()->add_child(std::move(triple));
    tree.step(DT);
    EXPECT_FALSE(t->is_physics_processing());
    EXPECT_EQ(only->get_position(), Vec2(-100.0f, 0.0f));
}

TEST(OrbitingSystem, TripleKeepsItsOrbitersApart) {
    SceneTree tree;
    auto made = std::make_unique<TriMassivesSystem>();
    made->revolving_direction1 = -1;
    made->revolving_direction2 = 1;
    made->velocity_multiplier1 = 10.0;
    made->add_child(hole("Centre", {}, 100.0));
    BlackHole* one = made->add_child(hole("One", {-100.0f, 0.0f}, 10.0));
    BlackHole* two = made->add_child(hole("Two", {-200.0f, 0.0f}, 10.0));
    TriMassivesSystem* t = tree.get_root()->add_child(std::move(made));
    tree.step(DT);
    // The semi-axes were not set above: they come from the orbiters' distances to the centre, and
    // b2 ends up equal to a2, which makes the second orbit a circle.
    EXPECT_DOUBLE_EQ(t->a1, 100.0);
    EXPECT_DOUBLE_EQ(t->a2, 200.0);
    EXPECT_DOUBLE_EQ(t->b2, 200.0);
    EXPECT_LT(one->get_position().y, 0.0f);
    EXPECT_GT(two->get_position().y, 0.0f);
    // Orbiter 1 moves ten times as fast per unit of path (same centre, its own factor).
    const double step1 = OrbitPath::speed(100.0, 100.0, 100.0) * 10.0 * DT;
    // Direction -1 runs the follower backwards from offset 0, so the first step wraps to the end
    // of the curve: its length minus step1, about 7.5 units.
    EXPECT_NEAR(t->path_follower1.get()->get_offset(),
                t->orbit1.get()->get_curve().get_baked_length() - step1, 0.05);
}

TEST(OrbitingSystem, FreezeSlowsTwentyFiveTimesUntilUndone) {
    BinaryMassivesSystem binary;
    TriMassivesSystem triple;
    triple.velocity_multiplier2 = 3.0;
    binary.freez();
    binary.freez();
    triple.freez();
    // Freezing twice divides twice, 10 / 25 / 25 = 10 / 625, so it takes as many unfreez() calls
    // as freez() calls to get back to 10.
    EXPECT_DOUBLE_EQ(binary.velocity_multiplier, 10.0 / 625.0);
    EXPECT_DOUBLE_EQ(triple.velocity_multiplier2, 3.0 / 25.0);
    binary.unfreez();
    binary.unfreez();
    triple.unfreez();
    EXPECT_DOUBLE_EQ(binary.velocity_multiplier, 10.0);
    EXPECT_DOUBLE_EQ(triple.velocity_multiplier1, 1.0);
    EXPECT_DOUBLE_EQ(triple.velocity_multiplier2, 3.0);
}

}  // namespace
}  // namespace kv
