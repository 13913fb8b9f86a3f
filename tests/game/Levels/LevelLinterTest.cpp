// The level linter in-process: its figures on a few shipped levels over a tiny grid
// (flights under the sanitizers are slow), and its parts on small documents.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "game/Documents/LevelDocumentReader.h"
#include "game/Levels/LevelLinter.h"

namespace kv {
namespace {

namespace fs = std::filesystem;

const fs::path LEVELS = fs::path(KELVORA_SOURCE_DIR) / "assets" / "levels";

// The grid is small enough to count by hand. A still level takes 12 * 3 = 36 flights and a moving
// one 8 * 2 * 2 = 32. The window round the hint reaches 4 to each side in steps of 2, which is 5 *
// 5 = 25 drags, and a tick reach of 3 tries 7 releases, from 3 ticks early to 3 late. The flight
// count checked below follows from these numbers, so change both together.
LevelLinter::Options tiny() {
    LevelLinter::Options options;
    options.threads = 2;
    options.grid.still_angles = 12;
    options.grid.still_forces = 3;
    options.grid.moving_angles = 8;
    options.grid.moving_forces = 2;
    options.grid.moving_waits = 2;
    options.grid.area_reach = 4.0;
    options.grid.area_step = 2.0;
    options.grid.tick_reach = 3;
    return options;
}

// ASSERT_TRUE cannot be used in a function that returns a value. A text that does not parse is
// therefore recorded as a failure, and an empty document is returned in place of reading a missing
// one.
LevelDocument document(const std::string& text) {
    LevelDocumentResult read = LevelDocumentReader::parse(text);
    EXPECT_TRUE(read.ok()) << read.error;
    return read.ok() ? *read.document : LevelDocument{};
}

bool has(const std::vector<std::string>& list, const std::string& name) {
    return std::find(list.begin(), list.end(), name) != list.end();
}

TEST(LevelLinter, ShippedLevelsGiveSaneFigures) {
    // A still level, a moving one and a gate level.
    for (const std::string key : {"0-3", "1-1", "2-5"}) {
        const std::string group = key.substr(0, 1);
        const std::string level = key.substr(2);
        const LevelDocumentResult read =
            LevelDocumentReader::load_file((LEVELS / group / (level + ".json")).string());
        ASSERT_TRUE(read.ok()) << key << ": " << read.error;
        const HintDocumentResult hint =
            HintDocument::load_file((LEVELS / "hints" / (key + ".json")).string());
        ASSERT_TRUE(hint.ok()) << key << ": " << hint.error;
        std::string error;
        const std::optional<LevelLint> lint =
            LevelLinter::lint(key, *read.document, hint.document, tiny(), error);
        ASSERT_TRUE(lint) << key << ": " << error;

        const bool moving = group == "1";
        EXPECT_EQ(lint->moving, moving) << key;
        // The grid, the straight shots, the window round the hint, and its release ticks.
        EXPECT_EQ(lint->flights, moving ? 8 * 2 * 2 + 2 * 2 + 25 + 7 : 12 * 3 + 3 + 25) << key;
        for (double s : {lint->win_share, lint->three_star_share, lint->straight_win_share,
                         lint->off_view_win_share}) {
            EXPECT_GE(s, 0.0) << key;
            EXPECT_LE(s, 1.0) << key;
        }
        // A flight with three stars is also a win, so its share can at most equal the share of
        // wins.
        EXPECT_LE(lint->three_star_share, lint->win_share) << key;
        // The hint wins with three stars: its own cell counts, and the window bounds the rest.
        ASSERT_TRUE(lint->three_star_area) << key;
        // One cell of the window covers 2 * 2 = 4 square units, and all 25 cells cover 100.
        EXPECT_GE(*lint->three_star_area, 4.0) << key;
        EXPECT_LE(*lint->three_star_area, 25 * 4.0) << key;
        EXPECT_EQ(lint->three_star_ticks.has_value(), moving) << key;
        if (moving) {
            // The hint's own tick is one of the 7 tried and wins, so the count cannot fall to 0.
            EXPECT_GE(*lint->three_star_ticks, 1) << key;
            EXPECT_LE(*lint->three_star_ticks, 7) << key;
        }
        // The figure is a share of the wins, so it has no value where the grid found no win, even
        // on a level with gates.
        EXPECT_EQ(lint->gate_skip_share.has_value(), group == "2" && lint->win_share > 0.0) << key;
        ASSERT_TRUE(lint->hint_inside_view) << key;
        ASSERT_TRUE(lint->preview_coverage) << key;
        EXPECT_GT(*lint->preview_coverage, 0.0) << key;
        EXPECT_LE(*lint->preview_coverage, 1.0) << key;
        EXPECT_FALSE(lint->mechanics.empty()) << key;
        EXPECT_FALSE(lint->needed.empty()) << key;
        for (const std::string& m : lint->needed) {
            // A mechanic can be needed only if the level has it, so every needed name must turn up
            // in the longer list.
            EXPECT_TRUE(has(lint->mechanics, m)) << key << " needs " << m;
        }
    }
}

TEST(LevelLinter, AMechanicIsNeededWhenTakingItOutChangesTheBestWin) {
    // The hint bends round a black hole to the target; a star far off the path, an
    // anti-matter hole in a far corner and a faint black hole in another change nothing
    // (the black holes are needed as a mechanic, the faint one is idle as an item).
    const LevelDocument doc =
        document(R"({"items":[{"item_type":0,"x":360,"y":1100,"name":"Start"},)"
                 R"({"item_type":1,"x":360,"y":500,"name":"Home"},)"
                 R"({"item_type":2,"x":200,"y":800,"mass":150,"name":"Bend"},)"
                 R"({"item_type":2,"x":700,"y":150,"mass":2,"anti_matter":true,"name":"Far"},)"
                 R"({"item_type":7,"x":650,"y":1200,"name":"Star"},)"
                 R"({"item_type":2,"x":20,"y":150,"mass":2,"name":"Corner"}]})");
    // Only the drag is set. The level stands still, so the moment of release makes no difference.
    HintDocument hint;
    hint.drag = {60.0f, 300.0f};
    std::string error;
    const std::optional<LevelLint> lint = LevelLinter::lint("bend", doc, hint, tiny(), error);
    ASSERT_TRUE(lint) << error;
    // Mechanics are listed by kind, once each: "Bend" and "Corner" are both black holes and share
    // one entry. Idle items are listed by name, which is how "Corner" can be idle while its kind
    // is needed. The lists are compared in order as well.
    EXPECT_EQ(lint->mechanics, (std::vector<std::string>{"black hole", "anti-matter", "star"}));
    EXPECT_EQ(lint->needed, (std::vector<std::string>{"black hole"}));
    EXPECT_EQ(lint->idle, (std::vector<std::string>{"Far", "Star", "Corner"}));
    EXPECT_TRUE(lint->start_in_zoom_ellipse);
    // A level without gates has no share at all, which is not the same as a share of 0.
    EXPECT_FALSE(lint->gate_skip_share);
}

TEST(LevelLinter, LayoutsCompareByKindAndPlace) {
    const std::string start = R"({"item_type":0,"x":360,"y":1100,"name":"Start"},)";
    const LevelDocument a = document(R"({"items":[)" + start +
                                     R"({"item_type":1,"x":360,"y":300,"name":"Home"},)"
                                     R"({"item_type":2,"x":200,"y":700,"name":"H"}]})");
    // The planet is shifted by (20, 10) and the hole by (15, -10), both under 25 units, so each
    // still counts as being in the same place.
    const LevelDocument nudged = document(R"({"items":[)" + start +
                                          R"({"item_type":1,"x":380,"y":310,"name":"Home"},)"
                                          R"({"item_type":2,"x":215,"y":690,"name":"H"}]})");
    // Only the hole moves, by 300 units. The start and the planet still match, which makes 2 of 3
    // items.
    const LevelDocument moved = document(R"({"items":[)" + start +
                                         R"({"item_type":1,"x":360,"y":300,"name":"Home"},)"
                                         R"({"item_type":2,"x":500,"y":700,"name":"H"}]})");
    // Four items, of which the start and the planet match. The hole stands where it did but is
    // anti-matter now, and the star has no partner, so the result is 2 of 4 from either side.
    const LevelDocument anti =
        document(R"({"items":[)" + start +
                 R"({"item_type":1,"x":360,"y":300,"name":"Home"},)"
                 R"({"item_type":2,"x":200,"y":700,"anti_matter":true,"name":"H"},)"
                 R"({"item_type":7,"x":100,"y":100,"name":"S"}]})");
    EXPECT_DOUBLE_EQ(LevelLinter::layout_similarity(a, a), 1.0);
    EXPECT_DOUBLE_EQ(LevelLinter::layout_similarity(a, nudged), 1.0);
    EXPECT_DOUBLE_EQ(LevelLinter::layout_similarity(a, moved), 2.0 / 3.0);
    // Another kind in the same place is not the same item; the larger layout counts.
    EXPECT_DOUBLE_EQ(LevelLinter::layout_similarity(a, anti), 2.0 / 4.0);
    EXPECT_DOUBLE_EQ(LevelLinter::layout_similarity(anti, a), 2.0 / 4.0);

    LevelLint lint;
    // Index 0 says that the lint belongs to "a", which must be left out of the search, or each
    // level would be most like itself. Of the other two, "nudged" with 1.0 beats "moved" with 2/3.
    LevelLinter::find_nearest(lint, 0, {a, moved, nudged}, {"a", "moved", "nudged"});
    EXPECT_EQ(lint.nearest, "nudged");
    EXPECT_DOUBLE_EQ(lint.similarity, 1.0);
}

TEST(LevelLinter, JudgeNamesEveryThresholdALevelFails) {
    // The baseline for all cases below. Each of them copies it and spoils one thing, so it has to
    // pass by itself first.
    LevelLint good;
    good.three_star_area = 320.0;
    good.hint_inside_view = true;
    good.similarity = 0.5;
    LevelLinter::judge(good, 10);
    EXPECT_TRUE(good.fails.empty());

    struct Case {
        const char* fails;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*spoil)(LevelLint&);
        std::int64_t play_index;
    };
    // Most values lie just past a limit: a similarity of 0.5 passes in the baseline and 0.51
    // fails. An area that was never measured fails like one that is too small. The tick case also
    // has to set moving, because a still level has no tick figure to judge.
    const Case cases[] = {
        {"three_star_area", [](LevelLint& l) { l.three_star_area = 300.0; }, 10},
        {"three_star_area", [](LevelLint& l) { l.three_star_area.reset(); }, 10},
        {"three_star_ticks",
         [](LevelLint& l) {
             l.moving = true;
             l.three_star_ticks = 19;
         },
         10},
        {"straight_shot", [](LevelLint& l) { l.straight_win_share = 0.5; }, 6},
        {"gate_skip", [](LevelLint& l) { l.gate_skip_share = 0.11; }, 10},
        {"hint_inside_view", [](LevelLint& l) { l.hint_inside_view = false; }, 10},
        {"start_in_zoom_ellipse", [](LevelLint& l) { l.start_in_zoom_ellipse = false; }, 10},
        {"similarity", [](LevelLint& l) { l.similarity = 0.51; }, 10},
    };
    for (const Case& c : cases) {
        LevelLint lint = good;
        c.spoil(lint);
        LevelLinter::judge(lint, c.play_index);
        // Compares the whole list, so a spoiled figure must raise its own name and no other.
        EXPECT_EQ(lint.fails, std::vector<std::string>{c.fails}) << c.fails;
    }
    // The first levels of play may be won straight.
    LevelLint first = good;
    first.straight_win_share = 1.0;
    // Play index 5 passes with every straight shot winning, while index 6 fails in the table above
    // with half of them. The allowance ends between the two.
    LevelLinter::judge(first, 5);
    EXPECT_TRUE(first.fails.empty());
}

}  // namespace
}  // namespace kv
