// Whole flights of level documents through star gates and past collectables.
#include <gtest/gtest.h>

#include <string>

#include "game/Documents/LevelDocumentReader.h"
#include "game/Levels/FlightRunner.h"
#include "game/Levels/LevelBuilder.h"
#include "support/FlyLevel.h"

namespace kv {
namespace {

const std::string TEST_LEVELS = std::string(KELVORA_SOURCE_DIR) + "/assets/levels/tests/";

FlightResult fly_document(const LevelDocument& doc, Vec2 drag) {
    FlightOptions options;
    options.drag = drag;
    return test::fly_level(LevelBuilder::make_factory(doc), options);
}

LevelDocument load(const std::string& file) {
    LevelDocumentResult read = LevelDocumentReader::load_file(TEST_LEVELS + file);
    EXPECT_TRUE(read.ok()) << read.error;
    return read.ok() ? *read.document : LevelDocument{};
}

TEST(StarGateFlight, TheGateCarriesTheCraftPastItsEntryToTheTarget) {
    // Straight up: the entry at y 800 would stop the craft; its type-2 exit at
    // y 400 points up and sends it on to the planet at y 100.
    LevelDocument doc = load("gate_passage.json");
    const FlightResult through = fly_document(doc, {0.0f, 150.0f});
    EXPECT_EQ(through.outcome, "win");
    ASSERT_FALSE(through.path.empty());
    bool jumped = false;
    for (std::size_t i = 1; i < through.path.size(); ++i) {
        jumped |= through.path[i - 1].craft.y > 800.0f && through.path[i].craft.y < 420.0f;
    }
    EXPECT_TRUE(jumped) << "the craft went from before the entry to the exit in one tick";

    doc.items[2].exit_path.reset();
    EXPECT_EQ(fly_document(doc, {0.0f, 150.0f}).outcome, "stuck")
        << "an unlinked entry holds the craft";
}

TEST(StarGateFlight, PowerItemsOnTheWayLowerTheRatedForce) {
    LevelDocument doc = load("power_line.json");
    LevelDocument bare = doc;
    bare.items.resize(2);  // the start point and the planet only
    const Vec2 drag{0.0f, 400.0f};
    const FlightResult plain = fly_document(bare, drag);
    const FlightResult powered = fly_document(doc, drag);
    ASSERT_EQ(plain.outcome, "win");
    ASSERT_EQ(powered.outcome, "win");
    EXPECT_GT(plain.used_force, 0.9);
    EXPECT_NEAR(powered.used_force, plain.used_force - 0.55 - 0.3, 1e-6);
    EXPECT_GE(powered.stars, plain.stars);
}

}  // namespace
}  // namespace kv
