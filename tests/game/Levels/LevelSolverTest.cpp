// The level solver on tiny documents with small grids: every answer is checked
// by flying it again.
#include <gtest/gtest.h>

#include <string>

#include "game/Documents/LevelDocumentReader.h"
#include "game/Levels/FlightRunner.h"
#include "game/Levels/LevelBuilder.h"
#include "game/Levels/LevelSolver.h"
#include "game/Player/Aimer.h"
#include "support/FlyLevel.h"

namespace kv {
namespace {

// Flights under the sanitizers are slow: a few dozen per search.
SolveOptions small(int threads = 1) {
    SolveOptions options;
    options.threads = threads;
    options.angles = 12;
    options.forces = 3;
    options.waits = 3;
    options.refine_rounds = 0;
    options.robust_candidates = 1;
    return options;
}

FlightResult replay(const Level::Factory& level, const Launch& launch) {
    FlightOptions options;
    options.drag = launch.drag;
    options.wait_ticks = launch.wait_ticks;
    options.keep_path = false;
    return test::fly_level(level, options);
}

// A big planet just above the start, and heavy black holes that swallow every
// launch that misses it within a second (so the search stays quick).
const char* const NEAR_PLANET = R"({"item_type":1,"x":360,"y":700,"name":"Home"},
    {"item_type":2,"x":60,"y":900,"mass":400,"name":"West"},
    {"item_type":2,"x":660,"y":900,"mass":400,"name":"East"},
    {"item_type":2,"x":360,"y":1200,"mass":400,"name":"South"})";

TEST(LevelSolver, FindsAThreeStarWinThatReplaysAndMeasuresTheShares) {
    const Level::Factory level = test::craft_level(NEAR_PLANET, 360, 900);
    LevelSolver solver(level);
    const SolveResult result = solver.solve(small());
    ASSERT_TRUE(result.solved);
    EXPECT_EQ(result.stars, 3);
    EXPECT_TRUE(result.complete);
    // The coarse grid of 12 × 3 launches, then the best win's neighbours.
    EXPECT_EQ(result.evaluated, 36 + 8);
    EXPECT_GT(result.win_share, 0.0);
    EXPECT_LT(result.win_share, 1.0);
    EXPECT_GT(result.three_star_share, 0.0);
    EXPECT_LE(result.three_star_share, result.win_share);
    const FlightResult flown = replay(level, result.launch);
    EXPECT_EQ(flown.outcome, "win");
    EXPECT_EQ(flown.stars, 3);
    EXPECT_DOUBLE_EQ(flown.used_force, result.used_force);
}

TEST(LevelSolver, ReportsNoneWhenEveryLaunchIsLost) {
    // The start sits in the grip of a heavy black hole: every launch falls in.
    const Level::Factory level =
        test::craft_level(R"({"item_type":2,"x":360,"y":1000,"mass":60000,"name":"Hole"},)"
                          R"({"item_type":1,"x":360,"y":100,"name":"Home"})");
    LevelSolver solver(level);
    const SolveResult result = solver.solve(small());
    EXPECT_FALSE(result.solved);
    EXPECT_EQ(result.stars, 0);
    EXPECT_EQ(result.win_share, 0.0);
    EXPECT_EQ(result.evaluated, 36);
}

TEST(LevelSolver, FindsTheReleaseTickWhenTheStartIsBlockedAtFirst) {
    // A deadly moon starts its orbit right on the start point: nothing launched
    // at once survives, so only a later release can win.
    const Level::Factory level = test::craft_level(
        R"({"item_type":3,"x":360,"y":640,"name":"System","system_type":2,"b":0,
            "velocity_multiplier":10,"revolving_direction":1,"children":[
              {"item_type":2,"x":0,"y":0,"name":"Centre","mass":30},
              {"item_type":2,"x":-150,"y":0,"name":"Moon","mass":5}]},
           {"item_type":1,"x":210,"y":380,"mass":10,"name":"Home"},
           {"item_type":2,"x":650,"y":400,"mass":300,"name":"East"},
           {"item_type":2,"x":250,"y":1050,"mass":300,"name":"South"})",
        212, 642);
    LevelSolver solver(level);
    const SolveResult result = solver.solve(small());
    ASSERT_TRUE(result.solved);
    EXPECT_GT(result.launch.wait_ticks, 0);
    const FlightResult flown = replay(level, result.launch);
    EXPECT_EQ(flown.outcome, "win");
    EXPECT_EQ(flown.stars, result.stars);
    // The same drag released at once hits the moon.
    EXPECT_EQ(replay(level, {result.launch.drag, 0}).outcome, "crash");
}

TEST(LevelSolver, GivesTheSameAnswerForOneAndFourWorkers) {
    const Level::Factory level =
        test::craft_level(R"({"item_type":2,"x":300,"y":800,"mass":80,"name":"Hole"},)"
                          R"({"item_type":1,"x":420,"y":500,"name":"Home"})");
    const SolveResult one = LevelSolver(level).solve(small(1));
    const SolveResult four = LevelSolver(level).solve(small(4));
    EXPECT_EQ(one.solved, four.solved);
    EXPECT_EQ(one.stars, four.stars);
    EXPECT_EQ(one.launch.drag, four.launch.drag);
    EXPECT_EQ(one.launch.wait_ticks, four.launch.wait_ticks);
    EXPECT_EQ(one.win_share, four.win_share);
    EXPECT_EQ(one.three_star_share, four.three_star_share);
    EXPECT_EQ(one.evaluated, four.evaluated);
}

TEST(LevelSolver, ShapedDragLengthsInvertTheAimersSoftening) {
    Aimer aimer;
    aimer.max_stretching_distance = 500.0;
    for (double shaped : {1.5, 56.0, 120.0, 166.0, 249.0, 250.0, 400.0, 500.0}) {
        const double raw = LevelSolver::drag_for_shaped_length(shaped, 500.0);
        const double back = aimer.modify_local_mouse_pos({static_cast<float>(raw), 0.0f}).length();
        EXPECT_NEAR(back, shaped, 1e-3) << shaped;
    }
    EXPECT_EQ(LevelSolver::drag_for_shaped_length(900.0, 500.0), 500.0);
}

}  // namespace
}  // namespace kv
