// The level generator. Generating is a few hundred flights a candidate, slow under
// the sanitizers, so the bar is held by 20 levels the generator wrote
// (generated/<seed>-<difficulty>.json and .hint.json, a month's days), and a sample of
// them is made again here and must come out byte for byte the same.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "game/Documents/LevelDocumentReader.h"
#include "game/Levels/FlightRunner.h"
#include "game/Levels/LevelBuilder.h"
#include "game/Levels/LevelGenerator.h"
#include "support/FlyLevel.h"
#include "support/ReadFile.h"

namespace kv {
namespace {

using test::read_file;
const std::string& GENERATED = test::GENERATED_LEVELS;

struct Generated {
    std::uint64_t seed;
    int difficulty;
    std::string level_file() const {
        return GENERATED + std::to_string(seed) + "-" + std::to_string(difficulty) + ".json";
    }
    std::string hint_file() const {
        return GENERATED + std::to_string(seed) + "-" + std::to_string(difficulty) + ".hint.json";
    }
};

std::vector<Generated> written_levels() {
    std::vector<Generated> levels;
    for (const auto& entry : std::filesystem::directory_iterator(GENERATED)) {
        const std::string name = entry.path().filename().string();
        if (name.ends_with(".hint.json") || !name.ends_with(".json")) {
            continue;
        }
        const std::size_t dash = name.find('-');
        levels.push_back({std::stoull(name.substr(0, dash)), std::stoi(name.substr(dash + 1))});
    }
    std::sort(levels.begin(), levels.end(),
              [](const Generated& a, const Generated& b) { return a.seed < b.seed; });
    return levels;
}

TEST(LevelGenerator, TheSameSeedMakesTheSameBytesAsTheWrittenLevels) {
    // The two cheapest of the written days: one seed each of two difficulties.
    for (const Generated g : {Generated{20270127, 3}, Generated{20270125, 1}}) {
        SCOPED_TRACE(g.seed);
        const std::optional<GeneratedLevel> made = LevelGenerator::generate(g.seed, g.difficulty);
        ASSERT_TRUE(made);
        EXPECT_EQ(made->text, read_file(g.level_file()));
        EXPECT_EQ(made->hint.to_text(), read_file(g.hint_file()));
    }
}

TEST(LevelGenerator, TwentyWrittenLevelsPassTheBarAndReplayTheirHintsToThreeStars) {
    const std::vector<Generated> levels = written_levels();
    ASSERT_EQ(levels.size(), 20u);
    for (const Generated& g : levels) {
        SCOPED_TRACE(g.level_file());
        const LevelDocumentResult document = LevelDocumentReader::parse(read_file(g.level_file()));
        ASSERT_TRUE(document.ok()) << document.error;
        const HintDocumentResult hint = HintDocument::load_file(g.hint_file());
        ASSERT_TRUE(hint.ok()) << hint.error;
        const GeneratedChecks checks = LevelGenerator::check_level(
            *document.document, {hint.document->drag, hint.document->wait_ticks});
        EXPECT_TRUE(checks.passed())
            << "area " << checks.three_star_area << ", straight wins " << checks.straight_wins
            << ", needed " << checks.mechanics_needed << ", in view " << checks.hint_in_view;
        FlightOptions replay;
        replay.drag = hint.document->drag;
        replay.wait_ticks = hint.document->wait_ticks;
        replay.keep_path = false;
        const FlightResult flown =
            test::fly_level(LevelBuilder::make_factory(*document.document), replay);
        EXPECT_EQ(flown.outcome, "win");
        EXPECT_EQ(flown.stars, 3);
    }
}

TEST(LevelGenerator, AFlawedLevelFailsTheBar) {
    // The target straight above the start with nothing between: the straight shot wins.
    const LevelDocumentResult open = LevelDocumentReader::parse(R"({"items":[
        {"item_type":0,"x":360,"y":1050,"name":"Start"},
        {"item_type":2,"x":100,"y":700,"mass":40,"name":"Hole"},
        {"item_type":1,"x":360,"y":300,"mass":25,"name":"Target"}]})");
    ASSERT_TRUE(open.ok());
    const GeneratedChecks checks = LevelGenerator::check_level(*open.document, {{0, 120}, 0});
    EXPECT_GT(checks.straight_wins, 0);
    EXPECT_FALSE(checks.passed());
}

}  // namespace
}  // namespace kv
