/*
 * Checks the gravity arithmetic against closed formulas and hand-worked numbers, from the field of
 * one body up to a predicted flight path. A field depends on the mass and on the offset from the
 * body to the point; the fields of several bodies are summed and fed to a step, which updates the
 * velocity and derives the move from it. The path prediction repeats such steps and ends early
 * when the caller's collision test reports a hit. The prediction reads its point count from a
 * Gravity object; the arithmetic itself is called without one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Math.h"
#include "game/Massive/Gravity.h"

namespace kv {
namespace {

constexpr double DT = 1.0 / 60.0;

TEST(Gravity, FieldFallsWithDistanceToThePower2Point1) {
    struct Case {
        double mass;
        Vec2 offset;
        double strength;
    };
    // The strength is signed and measured along the offset. The offset (120, -160) has length 200,
    // so the third case must give the first one's strength with the opposite sign.
    const Case cases[] = {
        {100.0, {200.0f, 0.0f}, 2000.0 * 100.0 / std::pow(200.0, 2.1)},
        {100.0, {0.0f, 400.0f}, 2000.0 * 100.0 / std::pow(400.0, 2.1)},
        {-100.0, {120.0f, -160.0f}, -2000.0 * 100.0 / std::pow(200.0, 2.1)},
        {0.0, {50.0f, 0.0f}, 0.0},
    };
    for (const Case& c : cases) {
        const Vec2 f = Gravity::compute_gravity(c.mass, c.offset);
        const Vec2 dir = c.offset.normalized();
        // The dot product with the unit offset is the part of the field along the line to the
        // body; the cross product is the part across it, which must vanish.
        EXPECT_NEAR(f.dot(dir), c.strength, 1e-5) << c.mass << " at " << c.offset.length();
        EXPECT_NEAR(f.cross(dir), 0.0, 1e-6);
    }
    EXPECT_NEAR(Gravity::compute_gravity(100.0, {200.0f, 0.0f}).x, 2.94, 0.005);
    const double near = Gravity::compute_gravity(100.0, {100.0f, 0.0f}).x;
    const double far = Gravity::compute_gravity(100.0, {200.0f, 0.0f}).x;
    // Doubling the distance divides the field by 2^2.1, about 4.287. An inverse square law would
    // give 4 and fail both checks.
    EXPECT_NEAR(near / far, std::pow(2.0, 2.1), 1e-4);
    EXPECT_GT(near / far, 4.28);
}

// The field's power is the game's own arithmetic (the same bits everywhere): it must
// still be the law's d^-2.1 to far better than a float across the game's distances.
TEST(Gravity, DistancePowerIsTheLawsPowerAcrossTheGamesRange) {
    double worst = 0.0;
    for (int i = 0; i <= 4000; ++i) {
        // The exponent runs from -3 to 5, so d goes from 0.001 to about 100000. The last factor
        // moves d off the even grid by up to 0.6 percent.
        const double d = std::pow(10.0, -3.0 + 8.0 * i / 4000.0) * (1.0 + 1e-3 * (i % 7));
        const long double ref = std::pow(static_cast<long double>(d), -2.1L);
        // The function takes the squared distance and gives d^-3.1, so one more factor d brings it
        // to the law's d^-2.1.
        const long double got = static_cast<long double>(Gravity::distance_power(d * d)) * d;
        worst = std::max(worst, static_cast<double>(std::fabs((got - ref) / ref)));
    }
    EXPECT_LT(worst, 1e-12);
    // Squared distances beyond any level still give a finite, tiny or huge power.
    EXPECT_GT(Gravity::distance_power(1e150), 0.0);
    // The exact power here is 1e-232.5, still well inside the range of a double; the next line is
    // its mirror image, 1e232.5.
    EXPECT_LT(Gravity::distance_power(1e150), 1e-200);
    EXPECT_GT(Gravity::distance_power(1e-150), 1e200);
}

TEST(Gravity, AntiMatterPushesExactlyAsHardAsMatterPulls) {
    const Vec2 pull = Gravity::compute_gravity(100.0, {30.0f, 40.0f});
    const Vec2 push = Gravity::compute_gravity(-100.0, {30.0f, 40.0f});
    // Compared exactly, without a tolerance: the sign of the mass may flip the field but must not
    // change a bit of its size.
    EXPECT_EQ(pull, -push);
    // The rule subtracts the field: a positive mass pulls the velocity toward the body.
    const Vec2 v = Gravity::calculate_velocity({}, pull, DT);
    // The offset points from the body to the craft, so a negative dot product means motion back
    // toward the body.
    EXPECT_LT(v.dot({30.0f, 40.0f}), 0.0f);
}

TEST(Gravity, FieldAtTheBodysCentreIsZero) {
    // A zero offset has no direction and d^-2.1 has no finite value there, so the function must
    // return zero and not NaN.
    EXPECT_EQ(Gravity::compute_gravity(100.0, {}), Vec2{});
}

TEST(Gravity, FieldSumsEveryBody) {
    // More bodies than one vector holds, one of them right at the point (it adds nothing).
    std::vector<Gravity::MassPoint> many;
    Vec2 expected;
    for (int i = 0; i < 11; ++i) {
        // Body 5 lands on the probed point: 30 * 5 = 150 and 500 - 45 * 5 = 275.
        const Gravity::MassPoint body{50.0 + 10.0 * i, {30.0f * i, 500.0f - 45.0f * i}};
        many.push_back(body);
        expected += Gravity::compute_gravity(body.mass, Vec2{150.0f, 275.0f} - body.position);
    }
    const Vec2 sum = Gravity::calculate_gravity(many, {150.0f, 275.0f});
    EXPECT_NEAR(sum.x, expected.x, 1e-4);  // float sums of fields of about 10
    EXPECT_NEAR(sum.y, expected.y, 1e-4);
    ASSERT_EQ(many[5].position, (Vec2{150.0f, 275.0f}));
    // Not even its last bits: the sum is the same as without it.
    std::vector<Gravity::MassPoint> others = many;
    others.erase(others.begin() + 5);
    EXPECT_EQ(Gravity::calculate_gravity(others, {150.0f, 275.0f}), sum);

    // Halfway between two equal masses the pulls cancel. At (200, 100) the x parts still cancel,
    // while the y parts add up to twice that of one body.
    const Gravity::MassPoint bodies[] = {{100.0, {0.0f, 0.0f}}, {100.0, {400.0f, 0.0f}}};
    EXPECT_NEAR(Gravity::calculate_gravity(bodies, {200.0f, 0.0f}).length(), 0.0, 1e-6);
    const Vec2 one = Gravity::compute_gravity(100.0, {200.0f, 100.0f});
    const Vec2 both = Gravity::calculate_gravity(bodies, {200.0f, 100.0f});
    EXPECT_NEAR(both.y, 2.0 * one.y, 1e-5);
}

TEST(Gravity, StepUpdatesVelocityFirstThenMoves) {
    const Gravity::Step s = Gravity::step({0.0f, -1.0f}, {6.0f, -12.0f}, DT);
    // The velocity loses half the field times the tick: 0.5 * 6 / 60 = 0.05. The displacement must
    // come from this new velocity, not from the one passed in.
    EXPECT_NEAR(s.velocity.x, -0.5 * 6.0 * DT, 1e-6);
    EXPECT_NEAR(s.velocity.y, -1.0 + 0.5 * 12.0 * DT, 1e-6);
    EXPECT_NEAR(s.displacement.x, s.velocity.x * DT * 500.0, 1e-5);
    EXPECT_NEAR(s.displacement.y, s.velocity.y * DT * 500.0, 1e-5);
    // A velocity of length 1 covers 8.33 units per tick.
    EXPECT_NEAR(Gravity::displacement({1.0f, 0.0f}, DT).x, 8.3333, 1e-3);
}

TEST(Gravity, HeadingPointsAPictureDrawnNoseUpAlongTheVelocity) {
    struct Case {
        Vec2 velocity;
        double heading;
    };
    // With y pointing down, 0 is straight up and angles grow clockwise. A velocity to the left
    // must give 1.5 pi, not the equivalent -pi / 2.
    const Case cases[] = {
        {{0.0f, -1.0f}, 0.0},      {{1.0f, 0.0f}, PI / 2.0},  {{0.0f, 1.0f}, PI},
        {{-1.0f, 0.0f}, 1.5 * PI}, {{1.0f, -1.0f}, PI / 4.0},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(Gravity::get_angle_from_velocity(c.velocity), c.heading, 1e-6)
            << c.velocity.x << "," << c.velocity.y;
    }
}

TEST(Gravity, PointBudgetFallsBy80PerBodyDownTo50) {
    // 400 - 80 * n holds up to 4 bodies, which leaves 80; with 5 it would reach 0, so the floor of
    // 50 takes over.
    const std::int64_t expected[] = {400, 320, 240, 160, 80, 50, 50, 50};
    for (std::int64_t n = 0; n < 8; ++n) {
        EXPECT_EQ(Gravity::points_for_bodies(n), expected[n]) << n << " bodies";
    }
    EXPECT_EQ(Gravity{}.points_nbr, 30);
}

TEST(GravityPrediction, WithoutBodiesIsAStraightLineOfEqualSteps) {
    Gravity g;
    g.points_nbr = 400;
    const Vec2 start{360.0f, 1000.0f};
    const Vec2 v0{0.3f, -1.2f};
    // A default TestMove stops nothing, so the path must come back with its full 400 points.
    const std::vector<Vec2> path = g.predict_path(start, v0, DT, Gravity::TestMove{});
    ASSERT_EQ(path.size(), 400u);
    const Vec2 s = Gravity::displacement(v0, DT);
    for (std::size_t i = 0; i < path.size(); ++i) {
        // Point i lies i + 1 steps away because the start itself is not part of the path.
        EXPECT_TRUE(path[i].is_equal_approx(s * static_cast<float>(i + 1), 1e-2f)) << i;
    }
}

TEST(GravityPrediction, PointsAreOffsetsAndTheFirstUsesTheUpdatedVelocity) {
    Gravity g;
    g.points_nbr = 5;
    const Vec2 start{100.0f, 100.0f};
    const Vec2 v0{1.0f, 0.0f};
    const std::vector<Vec2> path = g.predict_path(start, v0, DT, Gravity::TestMove{});
    ASSERT_FALSE(path.empty());
    EXPECT_TRUE(path[0].is_equal_approx(Gravity::displacement(v0, DT)));
}

// Which step's test meets a body decides how many points there are; the poses
// of the tests lag one point behind the move they test.
TEST(GravityPrediction, StopsBeforeTheFirstStepWhoseTestMeetsABody) {
    const Vec2 start{200.0f, 300.0f};
    const Vec2 v0{0.0f, -1.0f};
    // Blocking step 0 gives an empty path. Blocking step 7 gives 7 points after 8 calls, as the
    // call that reports the hit adds no point.
    for (int blocked_step : {0, 1, 2, 7}) {
        Gravity g;
        g.points_nbr = 20;
        std::vector<Vec2> origins;
        std::vector<Vec2> motions;
        std::vector<float> rotations;
        int calls = 0;
        const auto test = [&](const Transform2D& from, Vec2 motion) {
            origins.push_back(from.origin);
            motions.push_back(motion);
            rotations.push_back(from.get_rotation());
            return calls++ == blocked_step;
        };
        const std::vector<Vec2> path = g.predict_path(start, v0, DT, test);
        ASSERT_EQ(path.size(), static_cast<std::size_t>(blocked_step)) << blocked_step;
        ASSERT_EQ(origins.size(), static_cast<std::size_t>(blocked_step + 1));
        EXPECT_EQ(origins[0], start);
        if (blocked_step >= 1) {
            EXPECT_EQ(origins[1], start);
        }
        for (int k = 2; k <= blocked_step; ++k) {
            // For k = 2 the test starts from path[0] and its motion is path[1] - path[0], the move
            // into the point accepted just before.
            EXPECT_TRUE(origins[k].is_equal_approx(start + path[k - 2])) << k;
            EXPECT_TRUE(motions[k].is_equal_approx(path[k - 1] - path[k - 2], 1e-4f)) << k;
        }
        EXPECT_NEAR(rotations[0], 0.0f, 1e-6f);  // heading of v0 (straight up)
    }
}

TEST(GravityPrediction, BendsTowardAnAttractingBodyAndAwayFromARepellingOne) {
    const Gravity::MassPoint attract[] = {{500.0, {300.0f, 0.0f}}};
    const Gravity::MassPoint repel[] = {{-500.0, {300.0f, 0.0f}}};
    Vec2 va{0.0f, -1.0f};
    Vec2 vr{0.0f, -1.0f};
    Vec2 pa;
    Vec2 pr;
    for (int i = 0; i < 60; ++i) {
        // The field is read at the position before the move. Both bodies lie to the right of a
        // craft that starts upward, so x alone tells attraction from repulsion.
        Gravity::Step a = Gravity::step(va, Gravity::calculate_gravity(attract, pa), DT);
        Gravity::Step r = Gravity::step(vr, Gravity::calculate_gravity(repel, pr), DT);
        va = a.velocity;
        vr = r.velocity;
        pa += a.displacement;
        pr += r.displacement;
    }
    EXPECT_GT(pa.x, 1.0f);
    EXPECT_LT(pr.x, -1.0f);
}

}  // namespace
}  // namespace kv
