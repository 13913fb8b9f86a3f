// Whole flights past an orbiting system: its moving moon is solid where it is now.
#include <gtest/gtest.h>

#include <string>

#include "game/Documents/LevelDocumentReader.h"
#include "game/Levels/FlightRunner.h"
#include "game/Levels/LevelBuilder.h"
#include "support/FlyLevel.h"

namespace kv {
namespace {

// A moon on a circle of radius 200 around (160, 600) that crosses the straight way up at x 360.
const char* const CROSSING = R"({"items": [
    {"item_type": 0, "x": 360, "y": 1100, "name": "Player"},
    {"item_type": 1, "x": 360, "y": 100, "name": "Planet"},
    {"item_type": 3, "x": 160, "y": 600, "name": "System", "system_type": 2, "b": 0,
     "velocity_multiplier": 40, "revolving_direction": 1,
     "children": [
       {"item_type": 2, "x": 0, "y": 0, "name": "Centre", "mass": 5},
       {"item_type": 2, "x": -200, "y": 0, "name": "Moon", "mass": 5}]}]})";

// Parses CROSSING afresh for each call and flies it after wait_ticks ticks of waiting. The drag is
// the same in both flights, so only the moon's place on its orbit differs between them. The trace
// option supplies the path by which the late flight is judged.
FlightResult fly_after(std::int64_t wait_ticks) {
    LevelDocumentResult read = LevelDocumentReader::parse(CROSSING);
    EXPECT_TRUE(read.ok()) << read.error;
    FlightOptions options;
    options.drag = {0.0f, 300.0f};
    options.wait_ticks = wait_ticks;
    options.trace = true;
    return test::fly_level(LevelBuilder::make_factory(*read.document), options);
}

TEST(OrbitFlight, TheMoonIsInTheWayOnlyWhenItGetsThere) {
    EXPECT_EQ(fly_after(0).outcome, "win") << "launched at once, the craft passes before the moon";
    const FlightResult late = fly_after(60);
    ASSERT_EQ(late.outcome, "crash") << "a second later the moon crosses the craft's way";
    ASSERT_FALSE(late.path.empty());
    const FlightSample& last = late.path.back();
    Vec2 moon;
    // The bodies are listed by path, so searching for the part "Moon" finds the orbiter without
    // spelling out its parents.
    for (const auto& [path, position] : last.bodies) {
        if (path.find("Moon") != std::string::npos) {
            moon = position;
        }
    }
    EXPECT_LT(last.craft.distance_to(moon), 120.0f) << "it hit the moon where the moon was";
    // The moon starts at the system's (160, 600) plus the child offset (-200, 0), which is (-40,
    // 600). On a circle of radius 200 a chord of 200 spans 60 degrees, so the moon must have gone
    // further round than that.
    EXPECT_GT(moon.distance_to({-40.0f, 600.0f}), 200.0f) << "far from where the moon started";
}

}  // namespace
}  // namespace kv
