// The HUD over a level: its super-item tray, the hint and the freeze.
#include <gtest/gtest.h>

#include "LevelGame.h"
#include "engine/render/CPUParticles2D.h"
#include "engine/ui/Label.h"
#include "engine/ui/TextureButton.h"
#include "game/Massive/BlackHole.h"
#include "game/UI/TopBar/HUD.h"
#include "game/UI/TopBar/HUDPlayerLevels.h"

namespace kv::test {
namespace {

// Begins with a comma because LevelGame appends it after the start and the target inside the same
// JSON array. At x = 600 it lies well to the side of the straight flight at x = 360.
constexpr const char* HOLE = R"(,{"item_type":2,"x":600,"y":300,"mass":100,"name":"Hole"})";

// Lists the tray's buttons by node name, in child order. The HUD must already hold its
// ButtonsGroup.
std::vector<std::string> tray_keys(HUD* hud) {
    std::vector<std::string> keys;
    for (Node* n : hud->get_node_or_null("ButtonsContainer/ButtonsGroup")->get_children()) {
        // A button queued for deletion is still a child until it is really removed. Counting it
        // would show the old tray next to the new one after a render.
        if (!n->is_queued_for_deletion()) {
            keys.push_back(n->get_name());
        }
    }
    return keys;
}

TEST(HUDTray, OneButtonPerOwnedItemAndNoHintInCreatedLevels) {
    LevelGame game;
    game.play("0", "0");
    auto* hud = game.at<HUD>("UI/HUD");
    ASSERT_NE(hud, nullptr);
    EXPECT_EQ(tray_keys(hud), std::vector<std::string>{"UseSpecialItem_bulb"})
        << "owned from the start";
    // Each button adds 117.5 units to the tray's width: one makes 117.5, and two make the 235
    // checked below.
    EXPECT_EQ(hud->get_node_as<Control>("ButtonsContainer")->get_size().x, 117.5f);
    game.state().own_super_item("freez");
    // The test changes the owned items directly in the state, so it asks the HUD to rebuild its
    // tray.
    hud->render_special_items();
    game.step();
    EXPECT_EQ(tray_keys(hud).size(), 2u);
    EXPECT_EQ(hud->get_node_as<Control>("ButtonsContainer")->get_size().x, 235.0f);

    // A created level's HUD leaves the hint out, even owned.
    auto* created = game.at("UI")->add_child(std::make_unique<HUDPlayerLevels>("CreatedHud"));
    game.step(15);
    EXPECT_EQ(tray_keys(created), std::vector<std::string>{"UseSpecialItem_freez"});
    // Only the bulb is left now, and a created level leaves that out, so its tray has nothing to
    // open.
    game.state().get_owned_super_items().erase("freez");
    created->render_special_items();
    EXPECT_FALSE(created->get_node_as<CanvasItem>("SpecialItemsControlBtns")->is_visible())
        << "owning no freeze, a created level shows no tray toggles";
    // The store still owns its hints: the created-level tray left out a copy.
    EXPECT_NE(game.state().get_owned_super_item("bulb"), nullptr);
}

// The open tray rises only 130 units into the screen: each item's button and its count
// must lie inside that, side by side, or the player never sees how many are left.
TEST(HUDTray, TheOpenTrayShowsEveryButtonAndItsCountOnScreen) {
    // The tray hangs from the bottom edge, so a taller screen moves it. Both shapes are checked
    // against their own design height.
    for (const PixelSize window : {PixelSize{720, 1280}, PixelSize{720, 1560}}) {
        LevelGame game("", window);
        game.state().own_super_item("freez");
        game.play("0", "0");
        game.tap("UI/HUD/SpecialItemsControlBtns/UP");
        // Gives the tray time to finish rising before its rectangles are measured.
        game.seconds(0.6);
        const float bottom = game.tree.get_design_size().y;
        // Below any place on the screen, so the first button may start at x = 0 and still pass.
        float right_of_last = -1.0f;
        // The order matters: the bulb is expected to the left of the freeze, as each button must
        // start to the right of where the one before ended.
        for (const char* key : {"bulb", "freez"}) {
            const std::string item =
                std::string("UI/HUD/ButtonsContainer/ButtonsGroup/UseSpecialItem_") + key;
            for (const char* part : {"/Use", "/Label"}) {
                const auto* c = game.at<Control>(item + part);
                ASSERT_NE(c, nullptr) << item << part;
                const Rect2 r = c->get_global_rect();
                // On the 1280-unit screen the visible band runs from 1150 to 1280, and both the
                // button and its count must fit in it.
                EXPECT_GE(r.position.y, bottom - 130.0f) << key << part << " at " << bottom;
                EXPECT_LE(r.end().y, bottom) << key << part << " at " << bottom;
            }
            const Rect2 use = game.at<Control>(item + "/Use")->get_global_rect();
            EXPECT_GT(use.position.x, right_of_last) << key << " lies right of the one before";
            right_of_last = use.end().x;
        }
    }
}

// A created level has no level number: its HUD shows no "Level 1" borrowed from the
// built-in levels, and its button back to the editor lies clear of the star bar.
TEST(HUDTray, TheCreatedLevelTopBarShowsNoLevelNumberAndNothingOverlaps) {
    LevelGame game;
    game.play("0", "0");
    auto* hud = game.at("UI")->add_child(std::make_unique<HUDPlayerLevels>("CreatedHud"));
    game.step(15);
    EXPECT_FALSE(hud->get_node_as<CanvasItem>("Level")->is_visible());
    // Looked up by name directly under the HUD, so renaming one of these nodes means changing this
    // list as well.
    const char* const parts[] = {"PauseButton", "RestartLevel", "StarsProgress", "BackToEditor"};
    for (const char* a : parts) {
        const Rect2 r = hud->get_node_as<Control>(a)->get_global_rect();
        EXPECT_GE(r.position.x, 0.0f) << a;
        EXPECT_LE(r.end().x, 720.0f) << a;
        for (const char* b : parts) {
            const Rect2 o = hud->get_node_as<Control>(b)->get_global_rect();
            // Two rectangles are apart when one ends before the other starts, across or down.
            // Edges that only touch count as apart: one ending at x = 100 and one starting there
            // do not overlap. A part is not compared with itself.
            const bool apart = a == b || r.end().x <= o.position.x || o.end().x <= r.position.x ||
                               r.end().y <= o.position.y || o.end().y <= r.position.y;
            EXPECT_TRUE(apart) << a << " overlaps " << b;
        }
    }
}

TEST(HUDTray, AnItemUsedUpKeepsADisabledButtonShowingZero) {
    LevelGame game;
    // Set before play(), so the HUD is built with the empty count. The entry itself stays: an
    // owned item with none left keeps its button, while an erased entry has no button at all.
    game.state().get_owned_super_items()["bulb"]["qte"] = 0;
    game.play("0", "0");
    game.step();
    auto* use =
        game.at<TextureButton>("UI/HUD/ButtonsContainer/ButtonsGroup/UseSpecialItem_bulb/Use");
    ASSERT_NE(use, nullptr);
    EXPECT_TRUE(use->is_disabled());
    EXPECT_EQ(game.at<Label>("UI/HUD/ButtonsContainer/ButtonsGroup/UseSpecialItem_bulb/Label")
                  ->get_text(),
              "0");
}

TEST(HUDTray, TheHintIsShownOnceAndCostsOneBulb) {
    LevelGame game;
    Level* level = game.play("0", "0");
    auto* hud = game.at<HUD>("UI/HUD");
    hud->use_special_item("bulb");
    EXPECT_TRUE(level->is_hint_active);
    EXPECT_NE(level->find_child("Hint"), nullptr);
    // Read from the save, so the spent bulb must be written when the hint is used and not at the
    // end of the level.
    EXPECT_EQ(game.saved_state().get_owned_super_item("bulb")->at("qte"), 2);
    // The hint is already showing, so this second use must change nothing.
    hud->use_special_item("bulb");
    EXPECT_EQ(game.state().get_owned_super_item("bulb")->at("qte"), 2) << "no second charge";
}

TEST(HUDTray, AFreezeSlowsTheBodiesForFifteenSecondsWhateverTheTrayDoes) {
    LevelGame game(HOLE);
    game.state().own_super_item("freez");
    game.play("0", "0");
    auto* hud = game.at<HUD>("UI/HUD");
    auto* hole = game.at<BlackHole>("Hole");
    ASSERT_TRUE(hud && hole);
    auto* veil = hud->get_node_as<CanvasItem>("FreezeShade");
    auto* left = hud->get_node_as<Label>("FreezeLeft");
    ASSERT_TRUE(veil && left);
    EXPECT_FALSE(veil->is_visible());
    hud->use_special_item("freez");
    game.step();
    // The lifetime of the hole's inward particles is what the test watches to see whether the hole
    // is frozen.
    EXPECT_EQ(hole->get_inward()->get_lifetime(), static_cast<float>(BlackHole::FROZEN_LIFETIME));
    EXPECT_TRUE(veil->is_visible()) << "the player sees the freeze while it lasts";
    // One frame has already passed, so the seconds left are rounded up: just under 15 still reads
    // 15.
    EXPECT_EQ(left->get_text(), "Frozen: 15 s");
    // Opens and closes the tray during the freeze, which must neither end it nor start it again.
    game.tap("UI/HUD/SpecialItemsControlBtns/UP");
    game.seconds(1.0);
    game.tap("UI/HUD/SpecialItemsControlBtns/Down");
    // With the five single frames stepped so far, about 14.6 seconds have passed. Some 0.4 are
    // left, shown as 1. The 0.6 seconds that follow carry it past 15, so a change to any of these
    // waits must keep the two checks on either side of the end.
    game.seconds(13.5);
    EXPECT_EQ(hole->get_inward()->get_lifetime(), static_cast<float>(BlackHole::FROZEN_LIFETIME));
    EXPECT_EQ(left->get_text(), "Frozen: 1 s");
    game.seconds(0.6);
    EXPECT_EQ(hole->get_inward()->get_lifetime(), static_cast<float>(BlackHole::NORMAL_LIFETIME));
    EXPECT_FALSE(veil->is_visible());
    EXPECT_FALSE(left->is_visible());
}

TEST(HUDTray, TogglesRiseAboveTheBannerAndTheLaunchSendsThemAway) {
    LevelGame game;
    game.play("0", "0");
    auto* hud = game.at<HUD>("UI/HUD");
    auto* toggles = hud->get_node_as<Control>("SpecialItemsControlBtns");
    // Waiting for a launch, the toggles stand at 1150, on the screen. After it they slide to 1290,
    // which is 10 units below the bottom edge.
    EXPECT_EQ(toggles->get_position().y, 1280.0f - 130.0f);
    EXPECT_FALSE(hud->get_node_as<CanvasItem>("ButtonsContainer")->is_visible());
    game.launch({0.0f, 100.0f});
    game.seconds(0.5);
    EXPECT_EQ(toggles->get_position().y, 1280.0f + 10.0f);
}

}  // namespace
}  // namespace kv::test
