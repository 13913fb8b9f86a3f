// The level generator. Generating is a few hundred flights a candidate, slow under
// the sanitizers, so the bar is held by 20 levels the generator wrote
// (generated/<seed>-<difficulty>.json and .hint.json, a month's days), and a sample of
// them is made again here and must come out byte for byte the same.
#include <gtest/gtest.h>

#include <algorithm>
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

// Ties a level file to its hint file: both names come from the same seed and difficulty, so
// {20270127, 3} stands for 20270127-3.json and 20270127-3.hint.json. The folder is put in front
// without a separator, so GENERATED has to end with one.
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

// Reads the names back into seeds and difficulties, the reverse of level_file(). A .json file
// whose name does not begin with a number makes std::stoull throw, which fails the test that
// called.
std::vector<Generated> written_levels() {
    std::vector<Generated> levels;
    for (const auto& entry : std::filesystem::directory_iterator(GENERATED)) {
        const std::string name = entry.path().filename().string();
        // A hint's name ends with ".json" as well, so it has to be ruled out by its longer ending.
        // Otherwise each level would be listed twice.
        if (name.ends_with(".hint.json") || !name.ends_with(".json")) {
            continue;
        }
        const std::size_t dash = name.find('-');
        // std::stoi stops at the first character that is no digit, so "3.json" gives 3 and the
        // ending need not be cut off.
        levels.push_back({std::stoull(name.substr(0, dash)), std::stoi(name.substr(dash + 1))});
    }
    // A directory is listed in no set order. Sorting by seed keeps the order of checks and failure
    // messages the same on every machine.
    std::sort(levels.begin(), levels.end(),
              [](const Generated& a, const Generated& b) { return a.seed < b.seed; });
    return levels;
}

TEST(LevelGenerator, TheSameSeedMakesTheSameBytesAsTheWrittenLevels) {
    // The two cheapest of the written days: one seed each of two difficulties.
    for (const Generated g : {Generated{20270127, 3}, Generated{20270125, 1}}) {
        SCOPED_TRACE(g.seed);
        // Generating may come back empty-handed, so the result must be checked before its text and
        // hint are read.
        const std::optional<GeneratedLevel> made = LevelGenerator::generate(g.seed, g.difficulty);
        ASSERT_TRUE(made);
        EXPECT_EQ(made->text, read_file(g.level_file()));
        EXPECT_EQ(made->hint.to_text(), read_file(g.hint_file()));
    }
}

TEST(LevelGenerator, TwentyWrittenLevelsPassTheBarAndReplayTheirHintsToThreeStars) {
    const std::vector<Generated> levels = written_levels();
    // Without the count, an empty or half-filled folder would pass, because the loop below checks
    // only what it finds.
    ASSERT_EQ(levels.size(), 20u);
    for (const Generated& g : levels) {
        SCOPED_TRACE(g.level_file());
        const LevelDocumentResult document = LevelDocumentReader::parse(read_file(g.level_file()));
        ASSERT_TRUE(document.ok()) << document.error;
        const HintDocumentResult hint = HintDocument::load_file(g.hint_file());
        ASSERT_TRUE(hint.ok()) << hint.error;
        std::string error;
        const std::optional<LevelLint> lint = LevelGenerator::check_level(
            *document.document, {hint.document->drag, hint.document->wait_ticks}, 1, nullptr,
            error);
        // Two different failures: an empty result means that the check could not be carried out
        // and error says why, while a filled fails list means that the level was measured and fell
        // short.
        ASSERT_TRUE(lint) << error;
        EXPECT_TRUE(lint->fails.empty()) << lint->to_json().dump();
        FlightOptions replay;
        replay.drag = hint.document->drag;
        replay.wait_ticks = hint.document->wait_ticks;
        // Only the outcome and the stars are read below, so the samples of the path need not be
        // kept.
        replay.keep_path = false;
        // The hint is flown once more outside the generator's own check, so a mistake in how that
        // check counts wins cannot vouch for itself.
        const FlightResult flown =
            test::fly_level(LevelBuilder::make_factory(*document.document), replay);
        EXPECT_EQ(flown.outcome, "win");
        EXPECT_EQ(flown.stars, 3);
    }
}

TEST(LevelGenerator, AFlawedLevelFailsTheBar) {
    struct Flawed {
        const char* why;
        const char* level;
        Launch hint;
        const char* fails;
    };
    // In the second level the anti-matter hole has a mass of 2 and stands at (700, 150), far from
    // a path that leads from (360, 1100) to (360, 500). Taking it out leaves the best win as it
    // was, so the level shows a mechanic that it does not need.
    const Flawed cases[] = {
        {"the target straight above the start with nothing between: the straight shot wins",
         R"({"items":[{"item_type":0,"x":360,"y":1050,"name":"Start"},
             {"item_type":2,"x":100,"y":700,"mass":40,"name":"Hole"},
             {"item_type":1,"x":360,"y":600,"mass":25,"name":"Target"}]})",
         {{0, 120}, 0},
         "straight_shot"},
        {"the hint bends round a black hole; an anti-matter hole in a far corner is for looks",
         R"({"items":[{"item_type":0,"x":360,"y":1100,"name":"Start"},
             {"item_type":1,"x":360,"y":500,"name":"Home"},
             {"item_type":2,"x":200,"y":800,"mass":150,"name":"Bend"},
             {"item_type":2,"x":700,"y":150,"mass":2,"anti_matter":true,"name":"Far"}]})",
         {{60, 300}, 0},
         "mechanics_needed"},
    };
    for (const Flawed& c : cases) {
        SCOPED_TRACE(c.why);
        const LevelDocumentResult read = LevelDocumentReader::parse(c.level);
        ASSERT_TRUE(read.ok()) << read.error;
        std::string error;
        const std::optional<LevelLint> lint =
            LevelGenerator::check_level(*read.document, c.hint, 1, nullptr, error);
        ASSERT_TRUE(lint) << error;
        // Looks for the expected name among the failures and allows others beside it, since a
        // level this small may miss more than one threshold.
        EXPECT_NE(std::find(lint->fails.begin(), lint->fails.end(), c.fails), lint->fails.end())
            << lint->to_json().dump();
    }
}

}  // namespace
}  // namespace kv
