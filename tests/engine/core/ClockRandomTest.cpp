/*
 * Tests the replaceable clock and the seeded random generator. The clock part checks that a fake
 * clock takes over for its lifetime and loses no time to rounding. The random part checks that
 * draws are repeatable, stay in range and, with libstdc++, equal those of the standard
 * distribution.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "engine/core/Clock.h"
#include "engine/core/Random.h"

using namespace kv;

TEST(FakeClock, InstallsWhileAliveAndSixtiethsAddUpToWholeSeconds) {
    Clock* system = &Clock::current();
    {
        FakeClock clock(500, 1'700'000'000);
        EXPECT_EQ(&Clock::current(), &clock);
        // 600 steps of 1/60 s make 10 s, so 500 ms becomes 10,500. Cutting each step to 16 whole
        // milliseconds would reach only 10,100.
        for (int i = 0; i < 600; ++i) {
            clock.advance_seconds(1.0 / 60.0);
        }
        EXPECT_EQ(Clock::current().ticks_msec(), 10'500u);
        EXPECT_EQ(Clock::current().unix_time(), 1'700'000'010);
        clock.set_unix_time(42);
        EXPECT_EQ(clock.unix_time(), 42);
    }
    EXPECT_EQ(&Clock::current(), system);
}

#ifdef __GLIBCXX__
// Saved levels and the backdrop were made with the standard distribution's draws.
TEST(Random, RealDrawsEqualTheStandardDistributionOnes) {
    const double ranges[][2] = {{0.0, 1.0}, {-1.0, 1.0}, {0.35, 0.7}, {5.0, -3.0}, {1e-3, 1e5}};
    for (const auto& r : ranges) {
        Random ours(99);
        std::mt19937_64 engine(99);
        // The standard distribution leaves out its upper bound, so the bound is moved up by one
        // representable value to let the larger end be drawn. Swapped ranges such as 5 to -3 are
        // put in order first.
        std::uniform_real_distribution<double> d(std::min(r[0], r[1]),
                                                 std::nextafter(std::max(r[0], r[1]), 1e300));
        for (int i = 0; i < 20000; ++i) {
            ASSERT_EQ(ours.randf_range(r[0], r[1]), d(engine)) << r[0] << ".." << r[1] << " #" << i;
        }
    }
}
#endif

TEST(Random, SameSeedSameDrawsAndRangesHoldTheirBounds) {
    Random a(7), b(7), c(8);
    bool differs = false;
    for (int i = 0; i < 50; ++i) {
        const double x = a.randf_range(2.0, 7.0);
        EXPECT_EQ(x, b.randf_range(2.0, 7.0));
        differs = differs || x != c.randf_range(2.0, 7.0);
        EXPECT_GE(x, 2.0);
        EXPECT_LE(x, 7.0);
        const double swapped = a.randf_range(100.0, 10.0);
        // The other two generators draw as well, to stay at the same position in their sequences
        // as a.
        b.randf_range(100.0, 10.0);
        c.randf_range(100.0, 10.0);
        EXPECT_GE(swapped, 10.0);
        EXPECT_LE(swapped, 100.0);
    }
    EXPECT_TRUE(differs);
    bool low = false, high = false;
    for (int i = 0; i < 200; ++i) {
        const auto n = a.randi_range(1, 3);
        ASSERT_GE(n, 1);
        ASSERT_LE(n, 3);
        low = low || n == 1;
        high = high || n == 3;
    }
    EXPECT_TRUE(low && high);
    EXPECT_EQ(a.randf_range(4.5, 4.5), 4.5);
}
