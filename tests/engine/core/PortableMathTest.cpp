/*
 * Compares the portable maths functions with the standard library's long double results over wide
 * ranges. Signed zeros, infinities, NaN and exact powers are checked separately, since a tolerance
 * would hide mistakes there.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "engine/core/PortableMath.h"

using namespace kv;

// Long double is wider than double on x86-64 and arm64, so it serves as the reference.
TEST(PortableMath, SineAndCosineMatchTheReferenceAcrossTurnsAndQuadrants) {
    // The angles run to about 49.4 radians either way, nearly eight full turns.
    for (int i = -4000; i <= 4000; ++i) {
        const double x = i * 0.0123456789;
        double s = 0.0;
        double c = 0.0;
        portable::sincos(x, s, c);
        EXPECT_NEAR(s, std::sin(static_cast<long double>(x)), 1e-15) << x;
        EXPECT_NEAR(c, std::cos(static_cast<long double>(x)), 1e-15) << x;
        // Exact equality is meant: the single functions must return the very same values as the
        // combined one.
        EXPECT_EQ(portable::sin(x), s);
        EXPECT_EQ(portable::cos(x), c);
    }
    // Far beyond a few turns the reduction still keeps results on the circle.
    double s = 0.0;
    double c = 0.0;
    // No turn, as most nodes have: the zero's sign kept, the cosine exactly 1.
    portable::sincos(-0.0, s, c);
    // Negative zero compares equal to zero, so the sign bit needs its own check.
    EXPECT_TRUE(s == 0.0 && std::signbit(s) && c == 1.0);
    portable::sincos(1.0e9, s, c);
    EXPECT_NEAR(s * s + c * c, 1.0, 1e-12);
    portable::sincos(std::numeric_limits<double>::infinity(), s, c);
    EXPECT_TRUE(std::isnan(s) && std::isnan(c));
}

TEST(PortableMath, Atan2CoversEveryQuadrantAndTheSignedZeros) {
    for (int i = 0; i < 720; ++i) {
        // The angles stop just short of pi on both sides, where the result jumps from pi to -pi.
        const double angle = -3.14 + i * (6.28 / 720.0);
        // The largest radius catches a method that squares its inputs, as 1e300 squared overflows
        // a double.
        for (const double radius : {1e-30, 0.37, 1.0, 5e3, 1e300}) {
            const double y = radius * std::sin(angle);
            const double x = radius * std::cos(angle);
            EXPECT_NEAR(portable::atan2(y, x),
                        std::atan2(static_cast<long double>(y), static_cast<long double>(x)), 1e-15)
                << y << ", " << x;
        }
    }
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double y, x, angle;
    } cases[] = {
        {0.0, 0.0, 0.0},
        {0.0, -0.0, std::numbers::pi},
        {-0.0, -0.0, -std::numbers::pi},
        {-0.0, 1.0, -0.0},
        {1.0, 0.0, std::numbers::pi / 2},
        {-1.0, 0.0, -std::numbers::pi / 2},
        {inf, -inf, 3 * std::numbers::pi / 4},
        {1.0, inf, 0.0},
        {1.0, -inf, std::numbers::pi},
    };
    for (const auto& c : cases) {
        const double a = portable::atan2(c.y, c.x);
        EXPECT_DOUBLE_EQ(a, c.angle) << c.y << ", " << c.x;
        // The comparison above cannot tell 0.0 from -0.0.
        EXPECT_EQ(std::signbit(a), std::signbit(c.angle)) << c.y << ", " << c.x;
    }
    EXPECT_TRUE(std::isnan(portable::atan2(std::nan(""), 1.0)));
}

TEST(PortableMath, PowerMatchesTheReferenceAndLanesMatchTheScalar) {
    const struct {
        double x, y;
    } cases[] = {{1.0, 0.4},  {1.5, 0.125}, {201.0, 0.125}, {41.0, 0.4}, {1e-3, -2.1},
                 {1e5, -2.1}, {2.0, 10.0},  {0.5, -1.55},   {7.25, 1.0}, {1e10, -1.55}};
    portable::Lanes x{};
    portable::Lanes expected{};
    int lane = 0;
    for (const auto& c : cases) {
        const double p = portable::pow(c.x, c.y);
        const long double ref =
            std::pow(static_cast<long double>(c.x), static_cast<long double>(c.y));
        // The error is relative because the results range from about 3e-11 to 2e6.
        EXPECT_LT(std::fabs((p - ref) / ref), 1e-14) << c.x << "^" << c.y;
        // The lane version takes one exponent for all its lanes, so only the cases with -1.55 are
        // collected: the bases 0.5 and 1e10 fill lanes 0 and 1. The others stay zero.
        if (c.y == -1.55 && lane < 8) {
            x[lane] = c.x;
            expected[lane++] = p;
        }
    }
    EXPECT_EQ(portable::pow(1.0, 0.4), 1.0);
    EXPECT_EQ(portable::exp2(10.0), 1024.0);
    EXPECT_EQ(portable::log2(0.125), -3.0);
    portable::Lanes got;
    portable::pow(x, -1.55, got);
    // Only the filled lanes are compared, and they must equal the scalar results exactly.
    for (int j = 0; j < lane; ++j) {
        EXPECT_EQ(got[j], expected[j]) << j;
    }
}
