// Every shipped level reads, builds, fits the canvas, and its hint replays to a
// three-star win through the real flight code (no search: one flight each).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "game/Documents/HintDocument.h"
#include "game/Documents/LevelDocumentReader.h"
#include "game/Levels/FlightRunner.h"
#include "game/Levels/LevelBuilder.h"
#include "support/FlyLevel.h"

namespace kv {
namespace {

namespace fs = std::filesystem;

const fs::path LEVELS = fs::path(KELVORA_SOURCE_DIR) / "assets" / "levels";
// Both counts bound zero-based loops, so groups run 0 to 2 and levels 0 to 24, 75 in all.
constexpr int GROUPS = 3;
constexpr int LEVELS_PER_GROUP = 25;
// The top of the canvas belongs to the HUD.
constexpr double TOP_MARGIN = 120.0;

struct Shipped {
    std::string key;  // "<group>-<level>"
    fs::path level;
    fs::path hint;
};

std::vector<Shipped> shipped_levels() {
    std::vector<Shipped> out;
    for (int g = 0; g < GROUPS; ++g) {
        for (int l = 0; l < LEVELS_PER_GROUP; ++l) {
            const fs::path level = LEVELS / std::to_string(g) / (std::to_string(l) + ".json");
            if (fs::exists(level)) {
                const std::string key = std::to_string(g) + "-" + std::to_string(l);
                out.push_back({key, level, LEVELS / "hints" / (key + ".json")});
            }
        }
    }
    return out;
}

/// The radius a body of this kind and mass takes in the level.
double extent(const ItemRecord& item) {
    // A missing mass counts as 100. The sign is dropped because a negative base raised to a
    // fractional power below would give NaN.
    const double mass = std::fabs(item.mass.value_or(100.0));
    switch (item.item_type) {
        case LevelItemKind::PLANET:
            // With the default mass of 100 this is 30 * 201^0.125, about 58.2, while the BH
            // formula gives 30 * 2^0.4, about 39.6.
            return 30.0 * std::pow(mass / 0.5 + 1.0, 0.125);
        case LevelItemKind::BH:
            return 30.0 * std::pow(mass / 100.0 + 1.0, 0.4);
        case LevelItemKind::SGE:
        case LevelItemKind::SGEX1:
        case LevelItemKind::SGEX2:
            return 40.0;
        default:
            return 30.0;
    }
}

/// Fails when a circle of `radius` at (x, y) leaves the playable part of the canvas.
void expect_inside(const std::string& where, double x, double y, double radius) {
    // The bounds are inclusive, so a body that just touches an edge still passes.
    EXPECT_GE(x - radius, 0.0) << where;
    EXPECT_LE(x + radius, 720.0) << where;
    EXPECT_GE(y - radius, TOP_MARGIN) << where;
    EXPECT_LE(y + radius, 1280.0) << where;
}

void expect_fits(const std::string& key, const LevelDocument& doc) {
    for (const ItemRecord& item : doc.items) {
        const std::string where = key + " " + item.name;
        // Only an OB item has its children checked, at positions relative to the item; any other
        // kind is one circle at its own place.
        if (item.item_type != LevelItemKind::OB) {
            expect_inside(where, item.x, item.y, extent(item));
            continue;
        }
        for (std::size_t i = 0; i < item.children.size(); ++i) {
            const ItemRecord& member = item.children[i];
            const double a = std::hypot(member.x, member.y);
            if (i == 0) {
                // The centre stays where it was placed, turned with the system.
                const double c = std::cos(item.rotation), s = std::sin(item.rotation);
                expect_inside(where + "/" + member.name, item.x + member.x * c - member.y * s,
                              item.y + member.x * s + member.y * c, extent(member));
                continue;
            }
            // The list b has no entry for the centre, so child i reads b[i - 1]. A missing or
            // non-positive entry falls back to a, which makes the orbit a circle. For a child at
            // (30, 40), a is 50; with b = 80 the circle checked has radius 80 plus the child's
            // extent.
            const double b = item.b.size() >= i && item.b[i - 1] > 0.0 ? item.b[i - 1] : a;
            // The whole orbit, however it is turned.
            expect_inside(where + "/" + member.name, item.x, item.y,
                          std::max(a, b) + extent(member));
        }
    }
}

TEST(BuiltInLevels, EveryGroupHoldsTwentyFiveLevelsEachWithItsHint) {
    const std::vector<Shipped> levels = shipped_levels();
    // The other two tests pass on an empty list, so this count is what catches a missing or
    // misplaced level folder.
    ASSERT_EQ(levels.size(), static_cast<std::size_t>(GROUPS * LEVELS_PER_GROUP));
    for (const Shipped& s : levels) {
        EXPECT_TRUE(fs::exists(s.hint)) << s.key;
    }
    std::size_t hints = 0;
    for (const auto& entry : fs::directory_iterator(LEVELS / "hints")) {
        // Only .json files count. As each level's hint was found above, equal totals leave no room
        // for a stray one.
        hints += entry.path().extension() == ".json" ? 1 : 0;
    }
    // No hint without its level.
    EXPECT_EQ(hints, levels.size());
}

TEST(BuiltInLevels, EveryLevelReadsBuildsAndFitsTheCanvas) {
    for (const Shipped& s : shipped_levels()) {
        const LevelDocumentResult read = LevelDocumentReader::load_file(s.level.string());
        // Stops the whole test at the first unreadable level, because the document is dereferenced
        // below.
        ASSERT_TRUE(read.ok()) << s.key << ": " << read.error;
        // The message is evaluated only on failure, so front() is never called on an empty list.
        EXPECT_TRUE(read.warnings.empty()) << s.key << ": " << read.warnings.front();
        EXPECT_TRUE(read.document->name.has_value()) << s.key << " names its idea";
        const LevelBuildResult built = LevelBuilder::build(*read.document);
        ASSERT_TRUE(built.ok()) << s.key << ": " << built.error;
        expect_fits(s.key, *read.document);
    }
}

TEST(BuiltInLevels, EveryHintReplaysToAThreeStarWin) {
    for (const Shipped& s : shipped_levels()) {
        const LevelDocumentResult read = LevelDocumentReader::load_file(s.level.string());
        ASSERT_TRUE(read.ok()) << s.key << ": " << read.error;
        const HintDocumentResult hint = HintDocument::load_file(s.hint.string());
        ASSERT_TRUE(hint.ok()) << s.key << ": " << hint.error;
        // The launch is taken entirely from the recorded hint, and capture_hint makes the flight
        // produce a fresh one for the comparison at the end.
        FlightOptions options;
        options.drag = hint.document->drag;
        options.wait_ticks = hint.document->wait_ticks;
        options.keep_path = false;
        options.capture_hint = true;
        const FlightResult flown =
            test::fly_level(LevelBuilder::make_factory(*read.document), options);
        EXPECT_EQ(flown.outcome, "win") << s.key;
        EXPECT_EQ(flown.stars, 3) << s.key;
        // The drawing matches what this flight code draws for that launch.
        ASSERT_TRUE(flown.hint) << s.key;
        // Comparing the text forms covers everything to_text() writes. Using EXPECT_TRUE on the
        // comparison keeps both full texts out of the failure message.
        EXPECT_TRUE(flown.hint->to_text() == hint.document->to_text())
            << s.key
            << ": re-record the hints (kelvora-cli solve --table assets/levels "
               "--write-hints)";
    }
}

}  // namespace
}  // namespace kv
