/*
 * Drives the level editor through taps, drags, pinches and key events, then checks its items, tool
 * buttons, camera, panels and notices. Each test opens an editor on the fixture's tree with
 * open_editor(), and those that place locked items unlock the tool groups before that. A fresh
 * level already holds two items, the start and the planet, so item counts begin at 2. Literal
 * touch points are screen positions; they match canvas positions while the camera stands at the
 * origin with zoom 1, which is why the camera tests put it back between cases.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "EditorFixture.h"
#include "engine/input/KeyCodes.h"
#include "engine/render/Camera2D.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Label.h"
#include "engine/ui/OptionButton.h"
#include "engine/ui/Range.h"
#include "game/Editor/EditorHud.h"
#include "game/Editor/ItemsIndicators/BlackHoleIndic.h"
#include "game/Editor/ItemsIndicators/EditorItems.h"
#include "game/Editor/ItemsIndicators/OrbitingSystemIndic.h"
#include "game/Editor/ItemsIndicators/StarGateEntryIndic.h"
#include "game/Editor/LevelListItem.h"
#include "game/Editor/RadioBtn.h"
#include "game/Editor/SavedLevelsMenu.h"
#include "game/Levels/PlayerCreatedLevel.h"

namespace kv::test {
namespace {

// Adds nothing to the fixture; it gives these tests a suite name of their own.
struct EditorScreen : EditorFixture {};

// Nothing is unlocked here, so the orbiting system and the three gate tools must be disabled,
// while the black hole and Rotate tools work from the start. No item is selected either, which
// keeps Trash and Properties disabled.
TEST_F(EditorScreen, ANewLevelHoldsTheStartAndThePlanetAndLocksToolsByGroup) {
    LevelsEditor* e = open_editor();
    ASSERT_NE(e, nullptr);
    ASSERT_EQ(e->items().size(), 2u);
    EXPECT_EQ(item("Player")->get_position(), Vec2(360.0f, 1000.0f));
    EXPECT_EQ(item("Planet")->get_position(), Vec2(360.0f, 300.0f));
    EXPECT_FALSE(e->placing.has_value());
    EXPECT_TRUE(disabled("Trash"));
    EXPECT_TRUE(disabled("Properties"));
    for (const char* locked : {"RadioBtn/OB", "RadioBtn/StarGateEntry", "RadioBtn/StarGateExit1",
                               "RadioBtn/StarGateExit2"}) {
        EXPECT_TRUE(disabled(locked)) << locked;
    }
    EXPECT_FALSE(disabled("RadioBtn/BH1"));
    EXPECT_FALSE(disabled("RadioBtn/Rotate"));
}

// Buttons whose caption is wider than their place grow to the right: none may leave the
// screen (Delete, on the right edge, did).
TEST_F(EditorScreen, EveryButtonStandsInsideTheScreen) {
    LevelsEditor* e = open_editor();
    const Vec2 screen = tree.get_design_size();
    int seen = 0;
    for (Node* n : e->get_node_as<Node>("UI/Hud")->get_children()) {
        // Labels, bars and hidden buttons are passed over: only what can be pressed at this moment
        // has to fit.
        auto* button = dynamic_cast<BaseButton*>(n);
        if (!button || !button->is_visible_in_tree()) {
            continue;
        }
        const Rect2 r = button->get_global_rect();
        EXPECT_TRUE(r.position.x >= 0.0f && r.position.y >= 0.0f && r.end().x <= screen.x &&
                    r.end().y <= screen.y)
            << n->get_name() << " from " << r.position.x << " to " << r.end().x;
        ++seen;
    }
    // Guards the loop itself: if the buttons moved to another parent or were all hidden, the
    // checks above would pass without testing anything. Adding or removing a visible button
    // directly under the Hud means changing this count.
    EXPECT_EQ(seen, 10);
}

// Dropped under the bottom buttons, an item could never be tapped again.
TEST_F(EditorScreen, AMovedItemStopsAboveTheBottomButtons) {
    LevelsEditor* e = open_editor();
    Indicator* player = item("Player");
    const Vec2 from = on_screen(*player);
    // The target lies 10 units above the screen's lower edge, deep in the button area, so the
    // downward move has to be cut short while the 100 units to the left are kept in full.
    drag(from, {from.x - 100.0f, tree.get_design_size().y - 10.0f});
    const float top_of_buttons = e->hud()->button("Home")->get_global_rect().position.y;
    EXPECT_LE(on_screen(*player).y, top_of_buttons + 0.5f);
    EXPECT_GT(on_screen(*player).y, from.y) << "it still moved down, as far as it may";
    EXPECT_NEAR(on_screen(*player).x, from.x - 100.0f, 0.5f);
}

// Names are up to 64 characters, any of them wide: the top bar keeps them all.
TEST_F(EditorScreen, ALongNameStaysInsideTheTopBar) {
    LevelsEditor* e = open_editor();
    e->save_level();
    const Rect2 bar = e->get_node_as<Control>("UI/Hud/TopBar")->get_global_rect();
    for (const std::string& name :
         {std::string(64, 'W'), std::string("A very long level name that keeps going and going")}) {
        // Emits the menu's rename signal directly instead of typing, so the label is tested
        // without the text field. The level was saved first because the signal names it by id.
        e->saved_levels_menu()->update_name.emit(e->level_id, name);
        auto* label = e->get_node_as<Label>("UI/Hud/TopBar/LevelName");
        const Vec2 text = label->get_minimum_size();
        EXPECT_LE(text.x, bar.size.x) << name;
        EXPECT_LE(text.y, bar.size.y) << name;
        EXPECT_EQ(label->get_text(), name);
    }
}

// Every settings panel holds its controls inside its frame, none on top of another, and
// every value beside a slider shows a value from the start: a binary and a triple
// system (with the longest list entries chosen), a black hole and a spinning exit.
TEST_F(EditorScreen, SettingsPanelsKeepTheirControlsInsideAndApart) {
    LevelsEditor* e = open_editor();
    // Opens one item's settings, checks the layout and closes them again, so the next call starts
    // with nothing selected. An ASSERT inside a lambda leaves just the lambda: after a hidden
    // panel the test goes on with the next item.
    auto check = [&](Indicator* item, const std::string& what) {
        item->show_settings();
        step(3);
        const Control* panel = item->get_node_as<Control>("Settings/Panel");
        ASSERT_TRUE(panel && panel->is_visible()) << what;
        const Rect2 frame = panel->get_global_rect();
        std::vector<const Control*> parts;
        // Collects the visible labels, buttons and ranges below the panel. Any other control
        // counts as a container and is searched in turn; its own rectangle is not compared, since
        // it would overlap the parts it holds. It is a std::function because a lambda held in auto
        // cannot call itself by name.
        std::function<void(const Node&)> gather = [&](const Node& n) {
            for (Node* child : n.get_children()) {
                auto* c = dynamic_cast<const Control*>(child);
                if (!c || !c->is_visible()) {
                    continue;
                }
                if (dynamic_cast<const Label*>(c) || dynamic_cast<const BaseButton*>(c) ||
                    dynamic_cast<const Range*>(c)) {
                    parts.push_back(c);
                } else {
                    gather(*c);
                }
            }
        };
        gather(*panel);
        // An empty or nearly empty list would make the frame and overlap checks below meaningless.
        EXPECT_GE(parts.size(), 3u) << what;
        for (std::size_t i = 0; i < parts.size(); ++i) {
            const Rect2 r = parts[i]->get_global_rect();
            const std::string name = what + ": " + parts[i]->get_name();
            EXPECT_TRUE(r.position.x >= frame.position.x && r.position.y >= frame.position.y &&
                        r.end().x <= frame.end().x && r.end().y <= frame.end().y)
                << name << " leaves the panel: " << r.position.x << "," << r.position.y << " to "
                << r.end().x << "," << r.end().y;
            // Relies on a naming rule: a label that shows a slider's value has a name ending in
            // "Value". One named otherwise is still checked for its place but not for its text.
            if (auto* label = dynamic_cast<const Label*>(parts[i]);
                label && label->get_name().ends_with("Value")) {
                EXPECT_FALSE(label->get_text().empty()) << name << " shows no value";
            }
            // Starting at i + 1 compares each pair once and no part with itself.
            for (std::size_t j = i + 1; j < parts.size(); ++j) {
                const Rect2 o = parts[j]->get_global_rect();
                // Two rectangles are apart when one ends before the other begins on at least one
                // axis. Touching edges count as apart: a part ending at x = 100 and one starting
                // at x = 100 pass.
                const bool apart = r.end().x <= o.position.x || o.end().x <= r.position.x ||
                                   r.end().y <= o.position.y || o.end().y <= r.position.y;
                EXPECT_TRUE(apart)
                    << name << " overlaps " << parts[j]->get_name() << ": " << r.end().x << ","
                    << r.end().y << " vs " << o.position.x << "," << o.position.y;
            }
        }
        item->unselect();
        step(2);
    };
    auto add = [&](LevelItemKind kind) {
        auto* item = e->game_elms()->add_child(EditorItems::make(kind), true);
        step();
        return item;
    };
    check(add(LevelItemKind::BH), "black hole");
    check(add(LevelItemKind::SGEX2), "spinning exit");
    auto* system = dynamic_cast<OrbitingSystemIndic*>(add(LevelItemKind::OB));
    ASSERT_NE(system, nullptr);
    check(system, "binary system");
    system->add_second_orbiter();
    // Selects the last entry of each list at any depth. The longest captions are expected to stand
    // last, so a list in another order would no longer test the widest case.
    std::function<void(Node&)> longest_entries = [&](Node& n) {
        for (Node* child : n.get_children()) {
            if (auto* list = dynamic_cast<OptionButton*>(child)) {
                list->select(list->get_item_count() - 1);
            }
            longest_entries(*child);
        }
    };
    longest_entries(*system->get_node_as<Node>("Settings/Panel"));
    check(system, "triple system");
}

// Follows one tool through its whole cycle: no tool, tool chosen, drag, tap, selection, and
// finally a tool that creates nothing.
TEST_F(EditorScreen, ATapCreatesWithACreatingToolOnlyAndNeverAfterADrag) {
    LevelsEditor* e = open_editor();
    tap({200, 600});  // no tool
    EXPECT_EQ(e->items().size(), 2u);
    tap_control("RadioBtn/BH1");
    EXPECT_EQ(e->placing, LevelItemKind::BH);
    EXPECT_TRUE(disabled("RadioBtn/BH1"));  // the chosen tool shows pressed
    // About 22 units of travel, from (200, 600) to (220, 610), already count as a drag, so the
    // release must not create anything.
    drag({200, 600}, {220, 610}, 2);        // a drag pans, it never creates
    EXPECT_EQ(e->items().size(), 2u);
    tap({200, 600});
    ASSERT_EQ(e->items().size(), 3u);
    Indicator* hole = e->items().back();
    EXPECT_EQ(hole->item_type, LevelItemKind::BH);
    EXPECT_NEAR(hole->get_position().x, 200.0f, 0.01f);
    EXPECT_NEAR(hole->get_position().y, 600.0f, 0.01f);
    // Selected: the next tap on empty canvas only unselects, the one after creates.
    tap(on_screen(*hole));
    EXPECT_EQ(e->selected(), hole);
    EXPECT_FALSE(disabled("Trash"));
    EXPECT_FALSE(disabled("Properties"));
    tap({500, 800});
    EXPECT_EQ(e->selected(), nullptr);
    EXPECT_EQ(e->items().size(), 3u);
    tap({500, 800});
    EXPECT_EQ(e->items().size(), 4u);
    // Both black holes come from the same tool, yet each needs its own name, as items are looked
    // up by name.
    EXPECT_NE(e->items()[2]->get_name(), e->items()[3]->get_name());
    tap_control("RadioBtn/Rotate");
    tap({600, 500});
    EXPECT_EQ(e->items().size(), 4u);
}

// Past the document's limits a saved level would never open again.
TEST_F(EditorScreen, ATapPlacesNothingPastWhatALevelHolds) {
    state().unlock_levels_group("1");
    LevelsEditor* e = open_editor();
    auto fill = [&](LevelItemKind kind, std::size_t n) {
        for (std::size_t i = 0; i < n; ++i) {
            e->game_elms()->add_child(EditorItems::make(kind), true);
        }
        step();
    };
    // Leaves room for exactly one more system, so the first tap must succeed and the second must
    // be refused. The expected total is the two starting items, the MAX_SYSTEMS - 1 added here and
    // the one tapped in.
    fill(LevelItemKind::OB, LevelDocumentReader::MAX_SYSTEMS - 1);
    tap_control("RadioBtn/OB");
    tap({200, 600});
    const std::size_t systems_full = e->items().size();
    EXPECT_EQ(systems_full, 2 + LevelDocumentReader::MAX_SYSTEMS);
    tap({500, 900});
    EXPECT_EQ(e->items().size(), systems_full);
    EXPECT_NE(e->get_notice().find("orbiting systems"), std::string::npos);
    // Every system counts with the three members it may hold.
    fill(LevelItemKind::BH,
         LevelDocumentReader::MAX_ITEMS - 2 - 4 * LevelDocumentReader::MAX_SYSTEMS - 1);
    // Counting four per system (itself and three members), the level now holds 2 + 4 * MAX_SYSTEMS
    // + (MAX_ITEMS - 2 - 4 * MAX_SYSTEMS - 1) = MAX_ITEMS - 1. One tap fills the last place and
    // the next one is refused.
    tap_control("RadioBtn/BH1");
    tap({600, 950});
    const std::size_t full = e->items().size();
    EXPECT_EQ(full, systems_full + 1 + LevelDocumentReader::MAX_ITEMS - 2 -
                        4 * LevelDocumentReader::MAX_SYSTEMS - 1);
    tap({150, 950});
    EXPECT_EQ(e->items().size(), full);
    EXPECT_NE(e->get_notice().find("full"), std::string::npos);
    // The limits in the editor and in the reader have to agree: a level filled to the brim must
    // still load after it is saved.
    e->save_level();
    Editor reader;
    Node2D reopened("GameElms");
    EXPECT_TRUE(reader.dict_to_editor(e->level_dict, reopened)) << reader.last_error();
}

// Each row gives a tool to place an item with (empty for what is already there), the point to tap,
// and whether Trash and Properties should then be enabled. Rows build on earlier ones: the last
// taps a member of the system placed by the row before it.
TEST_F(EditorScreen, SelectionDecidesWhatTrashAndPropertiesDo) {
    state().unlock_levels_group("1");
    state().unlock_levels_group("2");
    LevelsEditor* e = open_editor();
    const struct {
        const char* tool;
        Vec2 at;
        bool trash, properties;
    } cases[] = {{"", {360, 1000}, false, false},
                 {"", {360, 300}, false, false},
                 {"RadioBtn/StarGateEntry", {150, 500}, true, false},
                 {"RadioBtn/StarGateExit1", {550, 500}, true, false},
                 {"RadioBtn/StarGateExit2", {550, 800}, true, true},
                 {"RadioBtn/OB", {150, 800}, true, true},
                 // a member (the system's centre, left of its origin): only with its system
                 {"", {90, 800}, false, true}};
    for (const auto& c : cases) {
        if (*c.tool) {
            tap_control(c.tool);
            tap(c.at);
            // Rotate creates nothing, so the taps on empty canvas that follow cannot add items.
            tap_control("RadioBtn/Rotate");
        }
        tap(c.at);
        ASSERT_NE(e->selected(), nullptr) << c.tool;
        EXPECT_EQ(!disabled("Trash"), c.trash) << c.tool;
        EXPECT_EQ(!disabled("Properties"), c.properties) << c.tool;
        // An empty spot: this clears the selection, so that the next row's first tap is free to
        // create or select.
        tap({700, 950});
    }
    // The trash takes a selected exit (and its link) but never the start or a member.
    tap({360, 1000});
    tap_control("Trash");
    EXPECT_NE(item("Player"), nullptr);
    tap({360, 1000});
    tap({550, 500});
    tap_control("Trash");
    step();
    EXPECT_EQ(item("StarGateExit"), nullptr);
}

TEST_F(EditorScreen, PinchZoomsAndOneFingerPansWithinBounds) {
    LevelsEditor* e = open_editor();
    Camera2D* camera = e->canvas()->get_camera();
    // The fingers start 300 apart. Going to 350 is too small a change to zoom; going to 400 lowers
    // the zoom value and closing to 100 raises it, so a smaller value means a closer view.
    const struct {
        float spread;
        double expected;  // 0: the zoom stays
    } pinches[] = {{350.0f, 0.0}, {400.0f, 0.8717}, {100.0f, 1.3328}};
    for (const auto& p : pinches) {
        camera->set_zoom({1, 1});
        press({210, 640}, 0);
        press({510, 640}, 1);  // 300 apart
        // The fingers move one after the other, so the distance changes in two parts: for 400 it
        // goes from 300 to 350 and then to 400, with the middle staying at x = 360 once both have
        // moved.
        move({360.0f + p.spread / 2, 640.0f}, 1);
        move({360.0f - p.spread / 2, 640.0f}, 0);
        step(20);
        if (p.expected == 0.0) {
            EXPECT_DOUBLE_EQ(camera->get_zoom().x, 1.0) << p.spread;
        } else {
            EXPECT_NEAR(camera->get_zoom().x, p.expected, 0.02) << p.spread;
        }
        release({0, 0}, 1);
        release({0, 0}, 0);
    }
    EXPECT_EQ(e->items().size(), 2u);  // the pinch never armed creation

    // Pans: a short drag stays, a long one moves the camera, and never past its bounds.
    camera->set_zoom({1, 1});
    drag({360, 640}, {390, 640}, 3);
    step(30);
    EXPECT_EQ(camera->get_position(), Vec2(0.0f, 0.0f));
    // Eight drags of 600 by 1000 add up to 4800 by 8000, far beyond the limits, so the camera must
    // end exactly on them. Dragging right and down moves it towards negative coordinates.
    for (int i = 0; i < 8; ++i) {
        drag({100, 200}, {700, 1200}, 6);
        step(30);
    }
    EXPECT_FLOAT_EQ(camera->get_position().x, -500.0f);
    EXPECT_FLOAT_EQ(camera->get_position().y, -1000.0f);
    // With an item selected the view holds still.
    camera->set_position({0, 0});
    tap(on_screen(*item("Planet")));
    ASSERT_NE(e->selected(), nullptr);
    // The fingers go from 500 to about 702 apart, twice the change that zoomed in the table above,
    // so it is the selection and not a small movement that holds the view.
    press({600, 900}, 0);
    press({100, 900}, 1);
    move({0, 900}, 1);
    move({700, 950}, 0);
    release({0, 0}, 1);
    release({0, 0}, 0);
    step(30);
    EXPECT_DOUBLE_EQ(camera->get_zoom().x, 1.0);
    EXPECT_EQ(camera->get_position(), Vec2(0.0f, 0.0f));
}

TEST_F(EditorScreen, SavedLevelsListStacksRowsWithTheirButtonsBesideTheName) {
    LevelsEditor* e = open_editor();
    tap_control("Save");
    // A copy of the stored level; the new id makes saving it add a second row instead of replacing
    // the first.
    Json other = *state().get_level(e->level_id);
    other["id"] = "17";
    other["name"] = "A rather long name for a level";
    ASSERT_TRUE(state().save_level(other));
    tap_control("Menu");
    SavedLevelsMenu* menu = e->saved_levels_menu();
    ASSERT_EQ(menu->row_count(), 2);
    const Rect2 list = menu->get_node_as<Control>("Scroll")->get_global_rect();
    // Starts at the top of the list and then carries the bottom of each row's name, so every row
    // is measured against the one before it.
    float last_bottom = list.position.y;
    for (Node* n : menu->get_node_as<Node>("Scroll/LevelsList")->get_children()) {
        auto* row = dynamic_cast<LevelListItem*>(n);
        if (!row) {
            continue;
        }
        const Rect2 name = row->get_node_as<Control>("LevelName")->get_global_rect();
        const Rect2 edit = row->get_node_as<Control>("Edit")->get_global_rect();
        const Rect2 del = row->get_node_as<Control>("Delete")->get_global_rect();
        EXPECT_GE(name.position.y, last_bottom) << row->id << ": below the row before";
        EXPECT_LE(name.position.x + name.size.x, edit.position.x) << row->id;
        EXPECT_LE(edit.position.x + edit.size.x, del.position.x) << row->id;
        EXPECT_LE(del.position.x + del.size.x, list.position.x + list.size.x) << row->id;
        EXPECT_GT(name.size.x, 100.0f) << row->id;
        last_bottom = name.position.y + name.size.y;
    }
}

// Debug builds: A puts a second finger under the pointer, so a drag pinches; Q lifts it.
TEST_F(EditorScreen, KeyAStandsInForASecondFingerAndQLiftsIt) {
    LevelsEditor* e = open_editor();
    Camera2D* camera = e->canvas()->get_camera();
    tree.push_input(InputEvent::mouse_motion({510, 640}, {}));
    tree.push_input(InputEvent::key(keys::A, true));
    step();
    auto* marker = e->canvas()->get_node_as<Sprite>("SecondFinger");
    ASSERT_NE(marker, nullptr);
    EXPECT_TRUE(marker->is_visible());
    press({210, 640}, 0);  // 300 apart
    // With the second finger resting at x = 510, the distance grows from 300 to 400. That is the
    // same spread as in the pinch test, so the same zoom of 0.8717 is expected.
    move({110, 640}, 0);   // 400 apart
    step(20);
    EXPECT_NEAR(camera->get_zoom().x, 0.8717, 0.02);

    tree.push_input(InputEvent::key(keys::Q, true));
    step();
    EXPECT_FALSE(marker->is_visible());
    EXPECT_FALSE(e->canvas()->zoom_obj.is_down(1));
    // Taken after the finger is lifted, so that the comparison shows the pan alone and no shift
    // made by the pinch.
    const Vec2 before = camera->get_position();
    move({110, 1000}, 0);  // one finger again: it pans
    step(30);
    EXPECT_NE(camera->get_position(), before);
    EXPECT_NEAR(camera->get_zoom().x, 0.8717, 0.02);
    release({110, 1000}, 0);
    EXPECT_EQ(e->items().size(), 2u) << "the stand-in pinch never armed creation";
}

}  // namespace
}  // namespace kv::test
