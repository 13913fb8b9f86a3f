// Whole flights through the level builder, headless on the fake clock.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "game/Documents/HintDocument.h"
#include "game/Documents/LevelDocumentReader.h"
#include "game/Levels/FlightRunner.h"
#include "game/Levels/LevelBuilder.h"
#include "game/Player/Aimer.h"
#include "game/Player/DefaultPlayer.h"
#include "support/FlyLevel.h"

namespace kv {
namespace {

// Every option but the drag keeps its default. Drags here point down the screen, where y grows,
// and the craft leaves the opposite way, so {0, 150} sends it straight up from (360, 1100).
FlightResult fly(const std::string& items, Vec2 drag) {
    FlightOptions options;
    options.drag = drag;
    return test::fly_level(test::craft_level(items), options);
}

// Gives a level its target without letting these flights win: (60, 60) is 300 units to the left of
// the column x = 360 that they fly along, so the outcome is decided by the hole alone.
const char* const FAR_TARGET = R"({"item_type":1,"x":60,"y":60,"name":"Goal"})";

TEST(LevelFlight, EachBodyKindEndsTheFlightItsOwnWay) {
    struct Case {
        const char* what;
        std::string items;
        const char* outcome;
    };
    // Each first body stands on the column x = 360 above the start, so the same drag meets all
    // three and only the kind of body can change the outcome.
    const Case cases[] = {
        {"planet", R"({"item_type":1,"x":360,"y":700,"name":"Home"})", "win"},
        {"black hole",
         std::string(R"({"item_type":2,"x":360,"y":700,"mass":100,"name":"Hole"},)") + FAR_TARGET,
         "crash"},
        {"anti-matter hole",
         std::string(
             R"({"item_type":2,"x":360,"y":800,"mass":300,"anti_matter":true,"name":"Anti"},)") +
             FAR_TARGET,
         "timeout"},
    };
    for (const Case& c : cases) {
        const FlightResult result = fly(c.items, {0.0f, 150.0f});
        EXPECT_EQ(result.outcome, c.outcome) << c.what;
        // The path holds one sample per tick, the tick of the contact included. The prediction
        // test below relies on that when it compares by index.
        EXPECT_EQ(result.path.size(), static_cast<std::size_t>(result.ticks)) << c.what;
    }
}

TEST(LevelFlight, AntiMatterTurnsTheCraftBackBeforeItsSurface) {
    const FlightResult result =
        fly(std::string(
                R"({"item_type":2,"x":360,"y":800,"mass":300,"anti_matter":true,"name":"Anti"},)") +
                FAR_TARGET,
            {0.0f, 150.0f});
    ASSERT_FALSE(result.path.empty());
    // Starts far above any real distance so that the first sample replaces it. The difference is
    // signed on purpose: the craft starts at 1100 - 800 = 300, and one that flew through the hole
    // would give a negative value and fail, where an absolute distance could hide it.
    float closest = 1e9f;
    for (const FlightSample& s : result.path) {
        closest = std::min(closest, s.craft.y - 800.0f);
    }
    EXPECT_GT(closest, 60.0f);                       // never reached the hole
    // y grows downwards, so a value above 1100 means the craft ended below its start marker.
    EXPECT_GT(result.path.back().craft.y, 1100.0f);  // pushed back past the start
}

TEST(LevelFlight, AWinIsRatedByTheForceUsed) {
    const FlightResult gentle =
        fly(R"({"item_type":1,"x":360,"y":700,"name":"Home"})", {0.0f, 150.0f});
    ASSERT_EQ(gentle.outcome, "win");
    // Drag 150 counts as 126.35 for L = 500: 0.404 of the largest force 1.6.
    EXPECT_NEAR(gentle.used_force, 126.3504 * 0.0032, 1e-4);
    EXPECT_EQ(gentle.stars, 3);
    const FlightResult hard =
        fly(R"({"item_type":1,"x":360,"y":700,"name":"Home"})", {0.0f, 900.0f});
    ASSERT_EQ(hard.outcome, "win");
    // 900 is longer than L = 500, so the force stops at 500 * 0.0032 = 1.6. That is the whole of
    // the largest force and earns a single star, against three for the gentle launch.
    EXPECT_NEAR(hard.used_force, 1.6, 1e-5);
    EXPECT_EQ(hard.stars, 1);
}

// The drawn path and the flight share one step: while nothing moves they agree
// point for point.
TEST(LevelFlight, PredictionMatchesTheFlightOfAStillLevel) {
    // Both bodies pull, and both lie off the craft's column, so the path is curved. A straight one
    // would agree even if the two ways of stepping treated gravity differently.
    const std::string items = R"({"item_type":2,"x":560,"y":760,"mass":150,"name":"Hole"},)"
                              R"({"item_type":1,"x":300,"y":300,"mass":40,"name":"Home"})";
    const Vec2 drag{-60.0f, 260.0f};
    FlightRunner predictor(test::craft_level(items));
    std::string error;
    // The level exists only once the runner has started, so this must come before predict(). The
    // flight below is flown by a runner of its own and owes nothing to this one.
    ASSERT_TRUE(predictor.start("Default", error)) << error;
    const Prediction prediction = predictor.predict(drag);
    EXPECT_EQ(prediction.points_nbr, 240);  // two massive bodies

    const FlightResult flight = fly(items, drag);
    // Must hold before the subtraction below: the sizes are unsigned, so an empty path minus one
    // would wrap round to a huge number.
    ASSERT_GT(flight.path.size(), 20u);
    const Vec2 start{360.0f, 1100.0f};
    // The last flight tick stops at the contact, short of the drawn point.
    const std::size_t n = std::min(prediction.points.size(), flight.path.size() - 1);
    ASSERT_GT(n, 20u);
    EXPECT_EQ(flight.outcome, "crash");
    EXPECT_EQ(prediction.points.size(), flight.path.size())
        << "the path ends where the flight does";
    for (std::size_t i = 0; i < n; ++i) {
        // Predicted points are offsets from the craft's start, while flight samples are level
        // positions, hence the added start. The tolerance of 0.05 units holds for each point by
        // itself, so a drift that builds up over the ticks fails at a late index.
        EXPECT_TRUE(flight.path[i].craft.is_equal_approx(start + prediction.points[i], 0.05f))
            << "tick " << i << ": " << flight.path[i].craft.x << "," << flight.path[i].craft.y
            << " vs " << (start + prediction.points[i]).x << ","
            << (start + prediction.points[i]).y;
    }
}

TEST(LevelFlight, WithoutBodiesThePathIsAStraightLineOfTheFullBudget) {
    FlightRunner runner(
        test::craft_level(R"({"item_type":1,"x":60,"y":60,"mass":0,"name":"Far"})"));
    std::string error;
    ASSERT_TRUE(runner.start("Default", error)) << error;
    // A planet is massive, so one body: 320 points.
    const Prediction p = runner.predict({0.0f, 400.0f});
    EXPECT_EQ(p.points_nbr, 320);
    // 400 is within the limit of 500 and counts in full: 400 * 0.0032 = 1.28, negative because the
    // launch goes up.
    EXPECT_NEAR(p.initial_velocity.y, -400.0f * 0.0032f, 1e-6f);
    ASSERT_FALSE(p.points.empty());
    // The first point is already one tick along and not the start itself. Speed 1.28 is scaled by
    // 500 units a second, and a tick is 1/60 s, so it lies 1.28 * 500 / 60 = 10.67 units up.
    EXPECT_NEAR(p.points[0].y, -400.0f * 0.0032f * 500.0f / 60.0f, 1e-3f);
}

// A drag of 40 is too short to count as a launch. The run still samples the resting craft, so the
// path has entries, and the last of them is exactly the start position.
TEST(LevelFlight, ShortDragDrawsNoPathAndDoesNotLaunch) {
    const FlightResult result =
        fly(R"({"item_type":1,"x":360,"y":700,"name":"Home"})", {0.0f, 40.0f});
    EXPECT_EQ(result.outcome, "stuck");
    EXPECT_EQ(result.used_force, 0.0);
    ASSERT_FALSE(result.path.empty());
    EXPECT_EQ(result.path.back().craft, (Vec2{360.0f, 1100.0f}));
}

TEST(LevelFlight, TheReleaseComesAfterExactlyTheWaitedTicks) {
    for (const std::int64_t wait : {0, 1, 60}) {
        FlightRunner runner(test::craft_level(R"({"item_type":1,"x":360,"y":700,"name":"Home"})"));
        FlightOptions options;
        options.drag = {0.0f, 150.0f};
        options.wait_ticks = wait;
        std::string error;
        const FlightResult result = runner.fly(options, error);
        ASSERT_EQ(result.outcome, "win") << wait;
        // Whole-number division in the order of the code: 1 tick gives 1000 / 60 = 16 ms, and 60
        // ticks give 1000 ms. Dividing first would turn a wait of one tick into 0.
        const std::uint64_t waited_ms = static_cast<std::uint64_t>(wait * 1000 / 60);
        EXPECT_EQ(runner.level()->player->lift_off_time, waited_ms) << wait;
    }
}

// The runner's craft stands for the player's own: a level that forces one flies that.
TEST(LevelFlight, ALevelsForcedCraftWinsOverThePlayersOwn) {
    struct Case {
        const char* settings;
        const char* own;
        double multiplier_x1000;
    };
    // The first row forces nothing, so the player's craft "3" counts with 3.4. The other two force
    // "2" and must give 3.3 whatever the player owns. Both "Default" and "4" are tried, so that a
    // match cannot come from the player's own craft.
    const Case cases[] = {
        {R"({})", "3", 3.4},
        {R"({"forced_player":"2"})", "Default", 3.3},
        {R"({"forced_player":"2"})", "4", 3.3},
    };
    for (const Case& c : cases) {
        // Written out as a whole document because the settings block stands beside the items, and
        // craft_level() is handed items only.
        LevelDocumentResult read = LevelDocumentReader::parse(
            std::string(R"({"settings":)") + c.settings +
            R"(,"items":[{"item_type":0,"x":360,"y":1100,"name":"Start"},)"
            R"({"item_type":1,"x":360,"y":700,"name":"Home"}]})");
        ASSERT_TRUE(read.ok()) << read.error;
        FlightRunner runner(LevelBuilder::make_factory(*read.document));
        std::string error;
        ASSERT_TRUE(runner.start(c.own, error)) << error;
        EXPECT_EQ(runner.level()->player->force_multiplier_x1000, c.multiplier_x1000)
            << c.settings << " " << c.own;
    }
}

TEST(LevelFlight, TraceListsTheMassiveBodiesByPath) {
    FlightRunner runner(test::craft_level(R"({"item_type":1,"x":360,"y":700,"name":"Home"})"));
    FlightOptions options;
    options.drag = {0.0f, 150.0f};
    options.trace = true;
    std::string error;
    const FlightResult result = runner.fly(options, error);
    ASSERT_FALSE(result.path.empty());
    // Only the planet is listed. The start marker is an item too, but no body that pulls.
    ASSERT_EQ(result.path[0].bodies.size(), 1u);
    EXPECT_EQ(result.path[0].bodies[0].first, "Home");
    EXPECT_EQ(result.path[0].bodies[0].second, (Vec2{360.0f, 700.0f}));
    const auto json = FlightRunner::to_json(result, true);
    // In the JSON a body is keyed by its name and holds [x, y], so index 1 is the y of 700.
    EXPECT_EQ(json["path"][0]["bodies"]["Home"][1], 700.0);
}

// Searches fly without what only shows (particles, the HUD); that must never change a flight.
TEST(LevelFlight, LeavingOutWhatOnlyShowsFliesTheSameFlight) {
    // A still level, a moving one and one with gates, each with its hint's win and a miss.
    for (const char* key : {"0-3", "1-5", "2-5"}) {
        // The key splits round its dash: "2-5" gives group "2" and, from the third character on,
        // number "5". Levels lie in a folder for each group, while hints use the whole key as
        // their file name.
        const std::string group(1, key[0]);
        const std::string number(key + 2);
        LevelDocumentResult read = LevelDocumentReader::load_file(
            std::string(KELVORA_SOURCE_DIR "/assets/levels/") + group + "/" + number + ".json");
        ASSERT_TRUE(read.ok()) << read.error;
        HintDocumentResult hint = HintDocument::load_file(
            std::string(KELVORA_SOURCE_DIR "/assets/levels/hints/") + key + ".json");
        ASSERT_TRUE(hint.document) << key;
        FlightOptions won;
        won.drag = hint.document->drag;
        won.wait_ticks = hint.document->wait_ticks;
        FlightOptions missed = won;
        // The opposite drag has the same length, so it launches with the same force but away from
        // the hint's way.
        missed.drag = -won.drag;
        for (FlightOptions options : {won, missed}) {
            options.trace = true;
            // A copy taken after trace is set, so the two flights differ in the presentation flag
            // and nothing else.
            FlightOptions without = options;
            without.presentation = false;
            FlightRunner runner(LevelBuilder::make_factory(*read.document));
            std::string error;
            // Each flown as a process's only flight would be.
            const std::vector<FlightResult> flown = runner.fly_each({options, without}, error);
            ASSERT_EQ(flown.size(), 2u) << error;
            const FlightResult& shown = flown[0];
            const FlightResult& bare = flown[1];
            // With the trace on, this compares the whole path and the bodies at each tick, not
            // only how the flight ended.
            EXPECT_EQ(FlightRunner::to_json(bare, true), FlightRunner::to_json(shown, true)) << key;
            EXPECT_EQ(bare.target_miss, shown.target_miss) << key;
            EXPECT_EQ(bare.gates_entered, shown.gates_entered) << key;
            EXPECT_EQ(bare.left_view, shown.left_view) << key;
        }
    }
}

// The prediction skips exact test-moves far from every solid body; that must
// never change where the path ends.
TEST(LevelFlight, SkippingFarTestMovesNeverChangesThePath) {
    LevelDocumentResult read =
        LevelDocumentReader::load_file(KELVORA_SOURCE_DIR "/assets/levels/sample.json");
    ASSERT_TRUE(read.ok()) << read.error;
    FlightRunner runner(LevelBuilder::make_factory(*read.document));
    std::string error;
    ASSERT_TRUE(runner.start("Default", error)) << error;
    const DefaultPlayer& craft = *runner.level()->player.get();
    const Aimer& aimer = *runner.level()->aimer.get();
    // A copy, so that the longer budget set below does not reach the level's own aimer. 400 points
    // are more than the 240 or 320 that the aimer's predictions get above, which gives more
    // directions the chance to meet a body.
    Gravity g = aimer.gravity;
    g.points_nbr = 400;
    const Vec2 start = craft.get_global_position();
    int ended_early = 0;
    for (int i = 0; i < 24; ++i) {
        // A fan over the upper half of the screen in steps of 7.5 degrees, from -3.75 for i = 0 to
        // -176.25 for i = 23. Negative angles point up because y grows downwards.
        const Vec2 v0 = Vec2::from_angle(static_cast<float>(-PI * (i + 0.5) / 24.0)) * 1.4f;
        const std::vector<Vec2> fast = g.predict_path(start, v0, FlightRunner::TICK, craft);
        // Given only a callable, the prediction knows nothing of the craft's shape and has no
        // ground for skipping a test. This makes it the reference for the call above, which is
        // given the craft itself.
        const std::vector<Vec2> exact = g.predict_path(
            start, v0, FlightRunner::TICK, [&craft](const Transform2D& from, Vec2 motion) {
                return craft.test_move(from, motion);
            });
        ASSERT_EQ(fast.size(), exact.size()) << i;
        // Compared without a tolerance: a skipped test may save work but must leave every computed
        // point as it was.
        EXPECT_EQ(fast, exact) << i;
        ended_early += fast.size() < 400u ? 1 : 0;
    }
    // Guards the test itself. If no direction met a body, both paths would run to 400 points and
    // agree without showing anything about skipped contacts.
    EXPECT_GT(ended_early, 5);  // many directions meet a body
}

// Tools and recorded solutions rely on a flight being the same every time.
TEST(LevelFlight, AFlightIsTheSameEveryTime) {
    LevelDocumentResult read =
        LevelDocumentReader::load_file(KELVORA_SOURCE_DIR "/assets/levels/sample.json");
    ASSERT_TRUE(read.ok()) << read.error;
    FlightOptions options;
    options.drag = {35.0f, 320.0f};
    options.wait_ticks = 45;  // the systems move meanwhile
    options.trace = true;
    std::string dumps[2];
    for (std::string& dump : dumps) {
        // Each round builds its level and runner anew, so state left over from the first flight
        // cannot make the second one agree or differ.
        const FlightResult result =
            test::fly_level(LevelBuilder::make_factory(*read.document), options);
        dump = FlightRunner::to_json(result, true).dump();
    }
    EXPECT_EQ(dumps[0], dumps[1]);
    // Two empty results would also be equal. The size shows that a real flight with its trace was
    // compared.
    EXPECT_GT(dumps[0].size(), 1000u);
}

}  // namespace
}  // namespace kv
