// Hint documents: strict reading, the drawing captured from a live level, and replay.
#include <gtest/gtest.h>

#include <string>

#include "engine/render/Line2D.h"
#include "engine/render/Sprite.h"
#include "game/Documents/HintDocument.h"
#include "game/Documents/LevelDocumentReader.h"
#include "game/Levels/FlightRunner.h"
#include "game/Levels/LevelBuilder.h"
#include "support/FlyLevel.h"

namespace kv {
namespace {

// The first marker leaves out rotation and scale and the second gives both, so this one text
// covers defaults and explicit values.
const char* const GOOD_HINT = R"({"drag":[0,150],"wait_ticks":12,"start":[360,1100],
  "line":[[0,-4.5],[0.5,-9]],
  "markers":[{"picture":"swirl_placeholder","x":610,"y":1040},
             {"picture":"swirl-one-way_placeholder","x":1,"y":2,"rotation":0.5,"scale":2}]})";

TEST(HintDocument, ReadsEveryKeyAndWritesThemBack) {
    const HintDocumentResult read = HintDocument::parse(GOOD_HINT);
    ASSERT_TRUE(read.ok()) << read.error;
    const HintDocument& hint = *read.document;
    EXPECT_EQ(hint.drag, Vec2(0.0f, 150.0f));
    EXPECT_EQ(hint.wait_ticks, 12);
    EXPECT_EQ(hint.start, Vec2(360.0f, 1100.0f));
    ASSERT_EQ(hint.line.size(), 2u);
    EXPECT_EQ(hint.line[1], Vec2(0.5f, -9.0f));
    ASSERT_EQ(hint.markers.size(), 2u);
    // This marker has no scale key in the text, so 1 is the default.
    EXPECT_EQ(hint.markers[0].scale, 1.0);
    EXPECT_EQ(hint.markers[1].rotation, 0.5);

    const HintDocumentResult again = HintDocument::parse(hint.to_text());
    ASSERT_TRUE(again.ok()) << again.error;
    // The two documents are compared as JSON values, so spacing and number formatting in the text
    // do not matter.
    EXPECT_EQ(again.document->to_json(), hint.to_json());
}

TEST(HintDocument, RefusesBadDocumentsWithOneMessageNamingThePlace) {
    struct Case {
        const char* text;
        const char* message;
    };
    // From the third row on, each document breaks a single rule, so the message can come from that
    // rule alone. A nested place is written as a path with indexes counted from 0, such as
    // line[0][1] for the second number of the first point.
    const Case cases[] = {
        {"[1,2]", "must be a JSON object"},
        {"{not json", "not a readable hint document"},
        {R"({"wait_ticks":0,"start":[0,0],"line":[]})", "\"drag\" is missing"},
        {R"({"drag":[0,1],"wait_ticks":-1,"start":[0,0],"line":[]})", "wait_ticks: must be"},
        {R"({"drag":[0,1],"wait_ticks":1.5,"start":[0,0],"line":[]})", "wait_ticks: must be"},
        {R"({"drag":[0],"wait_ticks":0,"start":[0,0],"line":[]})", "drag: must be a pair"},
        {R"({"drag":[0,1],"wait_ticks":0,"start":[0,0],"line":[[1,"x"]]})", "line[0][1]"},
        {R"({"drag":[0,1],"wait_ticks":0,"start":[0,1e9],"line":[]})", "start[1]: must lie"},
        {R"({"drag":[0,1],"wait_ticks":0,"start":[0,0],"line":[],"extra":1})",
         "unknown key \"extra\""},
        {R"({"drag":[0,1],"wait_ticks":0,"start":[0,0],"line":[],
            "markers":[{"picture":"../../etc/passwd","x":0,"y":0}]})",
         "markers[0].picture"},
        {R"({"drag":[0,1],"wait_ticks":0,"start":[0,0],"line":[],
            "markers":[{"picture":"swirl_placeholder","x":0,"y":0,"scale":0}]})",
         "markers[0].scale"},
        {R"({"drag":[0,1],"wait_ticks":0,"start":[0,0],"line":[],
            "markers":[{"picture":"swirl_placeholder","x":0,"x":5,"y":0}]})",
         "markers[0].x: a key is written twice"},
    };
    for (const Case& c : cases) {
        const HintDocumentResult read = HintDocument::parse(c.text);
        EXPECT_FALSE(read.ok()) << c.text;
        // Just a part of the message is matched, so the words around it may change without
        // breaking the test.
        EXPECT_NE(read.error.find(c.message), std::string::npos) << c.text << " → " << read.error;
        EXPECT_EQ(read.error.find('\n'), std::string::npos) << read.error;
    }
    // One point is written before the loop adds MAX_LINE_POINTS more, so the line is exactly one
    // point over the limit.
    const std::string too_long = R"({"drag":[0,1],"wait_ticks":0,"start":[0,0],"line":[)" + [] {
        std::string points = "[0,0]";
        for (std::size_t i = 0; i < HintDocument::MAX_LINE_POINTS; ++i) {
            points += ",[0,0]";
        }
        return points;
    }() + "]}";
    EXPECT_FALSE(HintDocument::parse(too_long).ok());
    // A file that is not there gives a failed result, just as bad text does, and no exception
    // reaches the caller.
    EXPECT_FALSE(HintDocument::load_file("/nonexistent/hint.json").ok());
}

// A binary system with a massive moon, a gate entry and a one-way gate entry.
const char* const MARKED_LEVEL = R"(
    {"item_type":1,"x":360,"y":500,"name":"Home"},
    {"item_type":3,"x":600,"y":800,"name":"System","system_type":2,"b":0,
     "velocity_multiplier":10,"revolving_direction":1,"children":[
       {"item_type":2,"x":0,"y":0,"name":"Centre","mass":50},
       {"item_type":2,"x":-100,"y":0,"name":"Moon","mass":10}]},
    {"item_type":4,"x":100,"y":300,"name":"Entry","exit_path":"../Exit"},
    {"item_type":4,"x":100,"y":900,"name":"OneWay","exit_path":"../Exit",
     "tags":["stargate_one_way"]},
    {"item_type":5,"x":650,"y":200,"name":"Exit"})";

TEST(HintDocument, CapturesTheDrawingAtTheReleaseAndItsLaunchReplaysToTheSameWin) {
    // A factory is kept instead of a level because the level is flown twice, and the second flight
    // must not start from the state the first one left.
    const Level::Factory level = test::craft_level(MARKED_LEVEL);
    FlightOptions options;
    options.drag = {0.0f, 300.0f};
    // The wait gives the moon 20 ticks of orbit before the release, so a capture of placed
    // positions instead of live ones would be noticed.
    options.wait_ticks = 20;
    options.capture_hint = true;
    const FlightResult flown = test::fly_level(level, options);
    ASSERT_EQ(flown.outcome, "win");
    ASSERT_TRUE(flown.hint);
    const HintDocument& hint = *flown.hint;
    EXPECT_EQ(hint.drag, options.drag);
    EXPECT_EQ(hint.wait_ticks, 20);
    EXPECT_EQ(hint.start, Vec2(360.0f, 1100.0f));
    // The drawn path heads up toward the planet, in offsets from the start.
    ASSERT_GT(hint.line.size(), 10u);
    // y grows downward, and the planet lies 600 above the start (500 - 1100 = -600), so the end of
    // the line must be more than 400 up.
    EXPECT_LT(hint.line.back().y, -400.0f);
    // The moon (not the centre), both entries, and the one-way gate once more.
    ASSERT_EQ(hint.markers.size(), 4u);
    EXPECT_EQ(hint.markers[0].picture, "black_hole_place_holder");
    // The moon has moved off its placed spot (500, 800) after 20 ticks.
    EXPECT_GT(hint.markers[0].position.distance_to({500.0f, 800.0f}), 20.0f);
    EXPECT_EQ(hint.markers[1].picture, "swirl_placeholder");
    EXPECT_EQ(hint.markers[1].position, Vec2(100.0f, 300.0f));
    EXPECT_EQ(hint.markers[2].picture, "swirl_placeholder");
    EXPECT_EQ(hint.markers[3].picture, "swirl-one-way_placeholder");

    // What was written reads back and replays to the same outcome.
    const HintDocumentResult read = HintDocument::parse(hint.to_text());
    ASSERT_TRUE(read.ok()) << read.error;
    // Just the drag and the wait are carried over: together with the level they must be enough to
    // repeat the flight.
    FlightOptions replay;
    replay.drag = read.document->drag;
    replay.wait_ticks = read.document->wait_ticks;
    const FlightResult again = test::fly_level(level, replay);
    EXPECT_EQ(again.outcome, "win");
    // Equal ticks ask for more than an equal outcome: a flight that had drifted could still win,
    // but hardly on the same tick.
    EXPECT_EQ(again.ticks, flown.ticks);
    EXPECT_EQ(again.stars, flown.stars);
}

TEST(HintDocument, MakesTheHintNodeWithTheLineOnTopOfItsMarkers) {
    const HintDocumentResult read = HintDocument::parse(GOOD_HINT);
    ASSERT_TRUE(read.ok());
    // This pointer owns the whole hint; the raw line and marker pointers below are valid as long
    // as it lives.
    const std::unique_ptr<Node2D> node = read.document->make_node();
    EXPECT_EQ(node->get_name(), "Hint");
    // Two markers, then the shade, then the line. The line comes last so that it is drawn over
    // what precedes it.
    ASSERT_EQ(node->get_child_count(), 4);
    EXPECT_EQ(node->get_child(2)->get_name(), "AimingLineShade");
    auto* line = dynamic_cast<Line2D*>(node->get_child(3));
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->get_name(), "AimingLine");
    // The node itself stands at the start point, so its points can stay the offsets that the
    // document holds.
    EXPECT_EQ(line->get_position(), Vec2(360.0f, 1100.0f));
    EXPECT_EQ(line->get_points().size(), 2u);
    EXPECT_EQ(line->get_texture_mode(), Line2D::TextureMode::Tile);
    EXPECT_EQ(line->get_default_color(), Color::hex(HintDocument::LINE_COLOR));
    // Child 1 is the second marker, with rotation 0.5 and scale 2; the document's single scale
    // number must reach both axes.
    auto* marker = dynamic_cast<Sprite*>(node->get_child(1));
    ASSERT_NE(marker, nullptr);
    EXPECT_FLOAT_EQ(marker->get_rotation(), 0.5f);
    EXPECT_EQ(marker->get_scale(), Vec2(2.0f, 2.0f));
}

}  // namespace
}  // namespace kv
