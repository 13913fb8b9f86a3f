/*
 * Pins down the star rating as a function of the force used and the level's total, first on both
 * sides of each step, then for totals and forces that give no usable ratio.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "game/Global/Global.h"

namespace kv {
namespace {

TEST(StarRating, LessForceEarnsMoreStars) {
    struct Case {
        double force;
        double total;
        std::int64_t stars;
    };
    // The rows with total 1.6 bracket the steps closely: a third of it is 0.53333, so 0.5333 keeps
    // three stars and 0.5334 earns two.
    const Case cases[] = {
        {0, 500, 3},      {100, 500, 3},    {250, 500, 2},    {400, 500, 1},
        {500, 500, 1},    {0.5333, 1.6, 3}, {0.5334, 1.6, 2}, {1.0666, 1.6, 2},
        {1.0668, 1.6, 1}, {0.96, 1.6, 2},   {1.6, 1.6, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Global::calculate_stars_number(c.force, c.total), c.stars)
            << c.force << " of " << c.total;
    }
}

// A level whose largest force is zero or broken would divide into NaN.
TEST(StarRating, ABrokenTotalRatesOneStar) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    for (double total : {0.0, -1.6, nan, inf}) {
        EXPECT_EQ(Global::calculate_stars_number(0.5, total), 1) << total;
    }
    EXPECT_EQ(Global::calculate_stars_number(nan, 1.6), 1);
}

}  // namespace
}  // namespace kv
