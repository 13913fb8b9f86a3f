/*
 * Checks how a Curve2D is measured and sampled, and how a PathFollow2D places itself along the
 * curve of its Path2D parent. A follower's offset is a distance along the baked curve and its unit
 * offset is that distance divided by the length; setting either moves the follower. The fixture
 * gives most tests a closed square whose sides of 100 make positions easy to work out by hand. The
 * later tests use an empty path, a polyline ellipse, a quarter circle and plain edits of a curve.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Curve2D.h"
#include "engine/scene/Path2D.h"
#include "engine/scene/PathFollow2D.h"
#include "engine/scene/SceneTree.h"

using namespace kv;

namespace {

/// A closed 100 × 100 square from (0, 0) clockwise on screen: length 400.
class SquarePath : public ::testing::Test {
  protected:
    void SetUp() override {
        path = tree.get_root()->make_child<Path2D>("Path");
        Curve2D& c = path->get_curve();
        for (Vec2 p : {Vec2{0, 0}, Vec2{100, 0}, Vec2{100, 100}, Vec2{0, 100}}) {
            c.add_point(p);
        }
        c.set_closed(true);
        // Looping and rotating stay at their defaults, and the tests below count on both being on.
        follower = path->make_child<PathFollow2D>("Follower");
    }

    SceneTree tree;
    Path2D* path = nullptr;
    PathFollow2D* follower = nullptr;
};

TEST_F(SquarePath, ClosedCurveCountsTheClosingSegment) {
    EXPECT_FLOAT_EQ(path->get_curve().get_baked_length(), 400.0f);
    path->get_curve().set_closed(false);
    // Opening the curve drops the side from (0, 100) back to (0, 0).
    EXPECT_FLOAT_EQ(path->get_curve().get_baked_length(), 300.0f);
}

TEST_F(SquarePath, LoopingOffsetsWrapBothWays) {
    struct Case {
        float offset, wrapped;
        Vec2 at;
    };
    // Wrapping adds or takes off whole lengths: -450 + 800 = 350, which is 50 up the left side, at
    // (0, 50). For -1e-6 the sum with 400 rounds to 400 in float, which is outside the range, so
    // it has to come out as 0.
    const Case cases[] = {
        {50, 50, {50, 0}},   {150, 150, {100, 50}},
        {350, 350, {0, 50}}, {450, 50, {50, 0}},
        {-50, 350, {0, 50}}, {-450, 350, {0, 50}},
        {400, 0, {0, 0}},    {1e-4f - 400.0f, 1e-4f, {0, 0}},
        {-1e-6f, 0, {0, 0}},
    };
    for (const Case& c : cases) {
        follower->set_offset(c.offset);
        EXPECT_NEAR(follower->get_offset(), c.wrapped, 1e-3f) << c.offset;
        EXPECT_TRUE(follower->get_position().is_equal_approx(c.at, 1e-3f)) << c.offset;
        EXPECT_GE(follower->get_offset(), 0.0f);
        EXPECT_LT(follower->get_offset(), 400.0f);
    }
}

TEST_F(SquarePath, UnitOffsetIsOffsetOverLength) {
    follower->set_offset(100);
    EXPECT_FLOAT_EQ(follower->get_unit_offset(), 0.25f);
    // 0.625 of 400 is 250, which is 50 into the third side. That side runs from x = 100 to 0, so
    // the follower is at (50, 100).
    follower->set_unit_offset(0.625f);
    EXPECT_FLOAT_EQ(follower->get_offset(), 250.0f);
    EXPECT_TRUE(follower->get_position().is_equal_approx({50, 100}, 1e-3f));
    follower->set_unit_offset(-0.25f);
    EXPECT_FLOAT_EQ(follower->get_unit_offset(), 0.75f);
    EXPECT_TRUE(follower->get_position().is_equal_approx({0, 100}, 1e-3f));
}

TEST_F(SquarePath, FollowerTurnsWithTheCurveWhenRotating) {
    follower->set_offset(150);  // going down the right side
    // The right side is walked in the direction (0, 1), which is a quarter turn from the x axis.
    EXPECT_NEAR(follower->get_rotation(), PI / 2, 1e-5);
    follower->set_rotate(false);
    follower->set_rotation(0.3f);
    follower->set_offset(350);
    EXPECT_FLOAT_EQ(follower->get_rotation(), 0.3f);
}

TEST_F(SquarePath, WithoutLoopTheValueIsKeptAndTheFollowerStopsAtTheEnd) {
    path->get_curve().set_closed(false);
    follower->set_loop(false);
    // The open length is 300, so this asks for 360. The position is held at the last point, while
    // the stored value stays above 1.
    follower->set_unit_offset(1.2f);
    EXPECT_FLOAT_EQ(follower->get_unit_offset(), 1.2f);  // callers can see it pass the end
    EXPECT_TRUE(follower->get_position().is_equal_approx({0, 100}, 1e-3f));
    follower->set_offset(-20);
    EXPECT_TRUE(follower->get_position().is_equal_approx({0, 0}, 1e-3f));
}

TEST_F(SquarePath, FractionStaysAFractionWhenTheCurveChanges) {
    // Set as a fraction, 0.5 means 200 on the closed square and 150 once the length is 300, which
    // is (100, 50). Keeping the distance instead would leave the follower at (100, 100).
    follower->set_unit_offset(0.5f);
    path->get_curve().set_closed(false);
    path->update_followers();
    EXPECT_TRUE(follower->get_position().is_equal_approx({100, 50}, 1e-3f));
    EXPECT_FLOAT_EQ(follower->get_offset(), 150.0f);
}

TEST_F(SquarePath, OffsetSetBeforeJoiningThePathWrapsOnceOnIt) {
    auto late = std::make_unique<PathFollow2D>("Late");
    // There is no length to wrap by yet, so the 450 has to be kept until the follower joins the
    // path, where it becomes 450 - 400 = 50.
    late->set_offset(450);
    PathFollow2D* joined = path->add_child(std::move(late));
    EXPECT_FLOAT_EQ(joined->get_offset(), 50.0f);
    EXPECT_TRUE(joined->get_position().is_equal_approx({50, 0}, 1e-3f));
}

TEST_F(SquarePath, FollowerGlobalPositionTurnsWithThePath) {
    path->set_position({10, 20});
    path->set_rotation(static_cast<float>(PI / 2));
    follower->set_offset(50);  // local (50, 0)
    // The quarter turn takes local (50, 0) to (0, 50), and the path's position (10, 20) is added
    // after it.
    EXPECT_TRUE(follower->get_global_position().is_equal_approx({10, 70}, 1e-3f));
}

TEST(PathFollow2D, EmptyCurveOrNoPathKeepsItsOwnPosition) {
    SceneTree tree;
    auto* path = tree.get_root()->make_child<Path2D>("Path");
    auto* on_empty = path->make_child<PathFollow2D>("OnEmpty");
    on_empty->set_position({7, 8});
    on_empty->set_offset(30);
    EXPECT_EQ(on_empty->get_position(), (Vec2{7, 8}));
    // The curve has no length to divide by, so the fraction is plain 0 although the offset was set
    // to 30.
    EXPECT_EQ(on_empty->get_unit_offset(), 0.0f);

    auto* stray = tree.get_root()->make_child<PathFollow2D>("Stray");
    stray->set_position({1, 2});
    stray->set_unit_offset(0.5f);
    EXPECT_EQ(stray->get_position(), (Vec2{1, 2}));
}

TEST(PathFollow2D, EllipseOrbitFromWholeXPointsStaysOnTheEllipse) {
    // An orbit as the orbiting systems build it: every whole x along the lower
    // half, back along the upper half, closed at the left end.
    const float a = 150.7f, b = 90.0f;
    const int A = static_cast<int>(a);
    Curve2D orbit;
    auto y_at = [&](float x) { return b * std::sqrt(std::max(0.0f, 1.0f - x * x / (a * a))); };
    // A is 150. This half stops at 149 and the next starts at 150, so the right end is not added
    // twice; the upper half likewise stops short of -150.
    for (int x = -A; x < A; ++x) {
        orbit.add_point({static_cast<float>(x), y_at(static_cast<float>(x))});
    }
    for (int x = A; x > -A; --x) {
        orbit.add_point({static_cast<float>(x), -y_at(static_cast<float>(x))});
    }
    orbit.add_point({-a, 0.0f});
    orbit.set_closed(true);

    SceneTree tree;
    auto* path = tree.get_root()->make_child<Path2D>("Orbit");
    path->set_curve(orbit);
    auto* follower = path->make_child<PathFollow2D>("Follower");

    // Ramanujan's perimeter of the ellipse; the polyline is a little shorter.
    const double h = std::pow((a - b) / (a + b), 2.0);
    const double perimeter = PI * (a + b) * (1.0 + 3.0 * h / (10.0 + std::sqrt(4.0 - 3.0 * h)));
    const float length = path->get_curve().get_baked_length();
    EXPECT_NEAR(length, perimeter, 0.5);
    // The chords between points on the ellipse are shorter than the arcs they cut off, so the
    // length may not exceed the perimeter.
    EXPECT_LE(length, perimeter);

    float previous_x = -a - 1.0f;
    for (int i = 0; i < 40; ++i) {
        // Forty equal steps make one full lap, so the last one arrives at the length and wraps to
        // about 0.
        follower->set_offset(follower->get_offset() + length / 40.0f);
        const Vec2 p = follower->get_position();
        EXPECT_NEAR(p.x * p.x / (a * a) + p.y * p.y / (b * b), 1.0, 0.02) << i;
        // Step 20 comes out near the right end, where y changes sign and x turns back, so the
        // checks on direction cover only the 19 steps before it.
        if (i < 19) {
            EXPECT_GT(p.y, 0.0f) << i;  // increasing offsets run across the bottom first
            EXPECT_GT(p.x, previous_x) << i;
        }
        previous_x = p.x;
    }
    EXPECT_NEAR(follower->get_offset(), 0.0f, 0.01f);
}

TEST(Curve2D, HandlesBakeACurveOfTheRightLength) {
    // A quarter circle of radius 100 from (100, 0) to (0, 100), as one cubic.
    const float k = 100.0f * 0.5522847f;
    Curve2D c;
    c.add_point({100, 0}, {}, {0.0f, k});
    c.add_point({0, 100}, {k, 0.0f}, {});
    EXPECT_NEAR(c.get_baked_length(), 50.0f * PI, 0.1f);
    const Vec2 mid = c.sample_fraction(0.5f);
    // The curve is symmetric, so half its length lies on the diagonal, near (70.7, 70.7).
    EXPECT_NEAR(mid.length(), 100.0f, 0.1f);
    EXPECT_NEAR(mid.x, mid.y, 0.1f);
    EXPECT_GT(c.get_baked_points().size(), 20u);
    // About 157 units of curve at a spacing of 50 need only a few points, so the finer bake made
    // before must not be reused.
    c.set_bake_interval(50.0f);
    EXPECT_LT(c.get_baked_points().size(), 6u);
}

TEST(Curve2D, EditsAndOutOfRangeIndices) {
    Curve2D c;
    EXPECT_EQ(c.sample_baked(10.0f), Vec2{});
    c.add_point({0, 0});
    EXPECT_EQ(c.get_baked_length(), 0.0f);
    EXPECT_EQ(c.sample_baked(10.0f), Vec2{});
    c.add_point({30, 0});
    // The last argument is the index to insert at, which moves (30, 0) from index 1 to 2.
    c.add_point({10, 0}, {}, {}, 1);  // inserted between
    EXPECT_EQ(c.get_point_position(1), (Vec2{10, 0}));
    c.set_point_position(2, {30, 40});
    EXPECT_FLOAT_EQ(c.get_baked_length(), 10.0f + std::sqrt(400.0f + 1600.0f));
    // Index 9 and index -1 do not exist, so both edits leave the three points alone, and reading
    // index 9 gives a zero vector.
    c.set_point_position(9, {1, 1});
    c.remove_point(-1);
    EXPECT_EQ(c.get_point_count(), 3);
    EXPECT_EQ(c.get_point_position(9), Vec2{});
    c.remove_point(0);
    EXPECT_EQ(c.get_point_position(0), (Vec2{10, 0}));
    EXPECT_TRUE(c.tangent_baked(0.0f).is_equal_approx(Vec2{20, 40}.normalized()));
    c.clear_points();
    EXPECT_EQ(c.get_baked_length(), 0.0f);
}

}  // namespace
