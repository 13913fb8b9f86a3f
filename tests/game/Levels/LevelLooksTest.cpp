// What a player must tell apart at a glance, checked on a built level.
#include <gtest/gtest.h>

#include <string>

#include "engine/physics/CollisionShape2D.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Templates.h"
#include "game/Documents/LevelDocumentReader.h"
#include "game/Levels/FlightRunner.h"
#include "game/Levels/LevelBuilder.h"
#include "game/Player/DefaultPlayer.h"
#include "game/StarGate/GatePairMark.h"
#include "game/StarGate/StarGateEntry.h"

namespace kv {
namespace {

constexpr const char* DOC = R"({"items":[
  {"item_type":0,"x":360,"y":1100,"name":"Start"},
  {"item_type":1,"x":360,"y":100,"name":"Goal"},
  {"item_type":1,"x":100,"y":600,"name":"Lava","target":false,"tags":["deadly"]},
  {"item_type":4,"x":600,"y":900,"name":"EntryA","exit_path":"../ExitA"},
  {"item_type":5,"x":100,"y":300,"name":"ExitA"},
  {"item_type":4,"x":600,"y":500,"name":"EntryB","exit_path":"../ExitB"},
  {"item_type":6,"x":600,"y":300,"name":"ExitB","radial_velocity":0.0,"start_rotation":1.5}]})";

struct Built {
    Built() : runner(factory()) {
        std::string error;
        EXPECT_TRUE(runner.start("Default", error)) << error;
    }
    static Level::Factory factory() {
        LevelDocumentResult read = LevelDocumentReader::parse(DOC);
        EXPECT_TRUE(read.ok()) << read.error;
        return LevelBuilder::make_factory(*read.document);
    }
    Node* at(const std::string& path) const { return runner.level()->get_node_or_null(path); }
    Color tint(const std::string& gate) const {
        return dynamic_cast<CanvasItem*>(at(gate + "/Sprite"))->get_self_modulate();
    }
    FlightRunner runner;
};

TEST(LevelLooks, TargetAndDeadlyPlanetsWearDifferentCues) {
    Built b;
    EXPECT_NE(b.at("Goal/TargetBeacon"), nullptr);
    EXPECT_EQ(b.at("Goal/DangerRim"), nullptr);
    EXPECT_NE(b.at("Lava/DangerRim"), nullptr);
    EXPECT_EQ(b.at("Lava/TargetBeacon"), nullptr);
}

TEST(LevelLooks, EachGateEntrySharesItsColourWithItsExitOnly) {
    Built b;
    EXPECT_EQ(b.tint("EntryA"), b.tint("ExitA"));
    EXPECT_EQ(b.tint("EntryB"), b.tint("ExitB"));
    EXPECT_NE(b.tint("EntryA"), b.tint("EntryB"));
    EXPECT_EQ(b.tint("EntryA"), StarGateEntry::pair_color(0));
    // And a number, for players who do not see the colours: the pair's, on both ends.
    const auto mark = [&](const std::string& gate) {
        return dynamic_cast<GatePairMark*>(b.at(gate + "/PairMark"));
    };
    for (const char* gate : {"EntryA", "ExitA", "EntryB", "ExitB"}) {
        ASSERT_NE(mark(gate), nullptr) << gate;
    }
    EXPECT_EQ(mark("EntryA")->get_text(), "1");
    EXPECT_EQ(mark("ExitA")->get_text(), "1");
    EXPECT_EQ(mark("EntryB")->get_text(), "2");
    EXPECT_EQ(mark("ExitB")->get_text(), "2");
    // It stays upright in its corner while the gate spins.
    auto* entry = dynamic_cast<Node2D*>(b.at("EntryA"));
    entry->set_rotation(1.0f);
    entry->_process(1.0 / 60.0);
    const Transform2D shown = mark("EntryA")->get_global_transform();
    EXPECT_NEAR(shown.get_rotation(), 0.0f, 1e-4f);
    const Vec2 corner = shown.origin - entry->get_global_position();
    EXPECT_NEAR(corner.x, GatePairMark::CORNER.x, 1e-3f);
    EXPECT_NEAR(corner.y, GatePairMark::CORNER.y, 1e-3f);
    // And on a still exit the level turned.
    EXPECT_NEAR(mark("ExitB")->get_global_transform().get_rotation(), 0.0f, 1e-4f);
}

TEST(LevelLooks, CraftCircleMeetsTheDrawnHullSideOn) {
    Built b;
    DefaultPlayer* craft = b.runner.level()->player.get();
    ASSERT_NE(craft, nullptr);
    auto* icon = craft->get_node_as<Sprite>("Skin/SpaceShipIcon");
    auto* circle = craft->get_node_as<CollisionShape2D>("CollsionDetecter");
    ASSERT_TRUE(icon && circle);
    // Side-on, the fins are what touches first: their half-span and the circle agree
    // to within 2 units (a win no longer stops short of the planet's drawn edge).
    const float half_span = icon->get_rect().size.x / 2.0f;
    EXPECT_NEAR(circle->get_radius(), half_span, 2.0f);
}

}  // namespace
}  // namespace kv
