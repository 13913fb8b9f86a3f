/*
 * Runs editor items in a bare scene tree, feeding them synthetic touches and fixed steps of 1/60
 * second, with no game around them. The fixture builds each item through the editor's factory, and
 * the tests then act on it by touch, through its settings controls or by direct calls. Results are
 * read back from the item's fields, its child nodes and its saved record. Each touch is followed
 * by one step, so the order of calls in a test is also its timeline.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/Line2D.h"
#include "engine/scene/SceneTree.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/HSlider.h"
#include "engine/ui/Label.h"
#include "engine/ui/OptionButton.h"
#include "game/Editor/ItemsIndicators/BlackHoleIndic.h"
#include "game/Editor/ItemsIndicators/EditorItems.h"
#include "game/Editor/ItemsIndicators/Handle.h"
#include "game/Editor/ItemsIndicators/OrbitingSystemIndic.h"
#include "game/Editor/ItemsIndicators/StarGateEntryIndic.h"
#include "game/Editor/ItemsIndicators/StargateExit2Indic.h"

namespace kv {
namespace {

struct Items : ::testing::Test {
    SceneTree tree;
    // Must stay below the tree: members are initialised in declaration order, and this one takes
    // its parent from the tree's root.
    Node2D* elms = tree.get_root()->make_child<Node2D>("GameElms");
    template <class T>
    T* add(LevelItemKind kind, Vec2 at) {
        // The position is set before the item enters the tree, and the parent then owns it;
        // callers get a borrowed pointer. The cast gives null when the kind does not build a T, so
        // each call has to pair the two correctly.
        auto made = EditorItems::make(kind);
        made->set_position(at);
        return dynamic_cast<T*>(elms->add_child(std::move(made), true));
    }
    // One step per event lets the items react to it before the next one arrives.
    void touch(InputEvent e) {
        tree.push_input(e);
        tree.step(1.0 / 60.0);
    }
    void seconds(double s) {
        // Adding 0.5 rounds to the nearest whole step instead of cutting down: 0.55 s is 33 steps.
        for (int i = 0; i < static_cast<int>(s * 60 + 0.5); ++i) {
            tree.step(1.0 / 60.0);
        }
    }
};

TEST_F(Items, SizesAndSettingsFollowTheirRules) {
    // The expected radius is 30 * (1 + |mass| / 100)^0.4, so 100 gives a factor of 2^0.4 and -300
    // gives 4^0.4, while a massless hole keeps the base of 30.
    const struct {
        double mass;
        double radius;
    } holes[] = {{100, 30 * std::pow(2.0, 0.4)}, {0, 30}, {-300, 30 * std::pow(4.0, 0.4)}};
    auto* hole = add<BlackHoleIndic>(LevelItemKind::BH, {100, 100});
    for (const auto& h : holes) {
        // Widens the slider's range so that the -300 case fits in it.
        hole->get_node_as<HSlider>("Settings/Panel/MassSlider")->set_min(-1000);
        hole->get_node_as<HSlider>("Settings/Panel/MassSlider")->set_value(h.mass);
        EXPECT_NEAR(hole->radius, h.radius, 1e-9) << h.mass;
    }
    hole->set_anti_matter(true);
    EXPECT_NEAR(hole->radius, 30 * std::pow(4.0, 0.4), 1e-9);  // the sign never resizes
    auto* exit = add<StargateExit2Indic>(LevelItemKind::SGEX2, {300, 100});
    exit->get_node_as<HSlider>("Settings/Panel/SpeedSlider")->set_value(10);
    // One unit of the slider is worth 0.003, hence 10 gives 0.03.
    EXPECT_NEAR(exit->radial_velocity, 0.03, 1e-12);
}

TEST_F(Items, TapsSelectDragsMoveAndTurnAndShortTapsOutsideUnselect) {
    auto* hole = add<BlackHoleIndic>(LevelItemKind::BH, {300, 300});
    std::vector<bool> requests;
    // The item only asks to be selected; whoever listens has to carry it out. The test plays that
    // part and logs each request, so repeated or missing requests show up in the list.
    hole->select_request.connect([&](Indicator* who, bool on) {
        requests.push_back(on);
        on ? who->select() : who->unselect();
    });
    // The press lands 10 units right of the centre, and that offset is kept: a finger at 360 puts
    // the item at 350.
    touch(InputEvent::touch_press({310, 300}));
    touch(InputEvent::touch_drag({360, 340}));
    touch(InputEvent::touch_release({360, 340}));
    EXPECT_EQ(requests, std::vector<bool>{true});
    EXPECT_EQ(hole->get_position(), Vec2(350.0f, 340.0f));  // the grab point stays under the finger
    // Once round the item from outside: one full turn (within ±2π).
    touch(InputEvent::touch_press({450, 340}));
    for (int i = 1; i <= 36; ++i) {
        const float a = 2.0f * 3.14159265f * i / 36;
        touch(InputEvent::touch_drag({350 + 100 * std::cos(a), 340 + 100 * std::sin(a)}));
    }
    EXPECT_NEAR(std::fabs(hole->get_rotation()), 0.0f, 0.01f);
    // The finger goes from straight right of the item to straight below it; y grows downwards, so
    // this is a quarter turn of +π/2.
    touch(InputEvent::touch_drag({350, 440}));
    EXPECT_NEAR(hole->get_rotation(), 1.5708f, 0.01f);
    touch(
        InputEvent::touch_release({350, 440}));  // 20 units or more from the press: still selected
    EXPECT_TRUE(hole->selected);
    // Only 10 units between press and release, away from the item: this counts as a tap outside
    // and asks to unselect.
    touch(InputEvent::touch_press({600, 600}));
    touch(InputEvent::touch_release({610, 600}));
    EXPECT_EQ(requests, (std::vector<bool>{true, false}));
}

TEST_F(Items, AHandleLinksOnAnExitAndSpringsBackWhenTheExitGoes) {
    auto* entry = add<StarGateEntryIndic>(LevelItemKind::SGE, {200, 600});
    auto* exit = add<StargateExitIndic>(LevelItemKind::SGEX1, {500, 300});
    const Vec2 handle = entry->get_handle()->get_global_position();
    touch(InputEvent::touch_press(handle));
    EXPECT_FALSE(entry->handle_local_event);  // unselected: the handle cannot be taken
    touch(InputEvent::touch_release(handle));
    entry->select();
    touch(InputEvent::touch_press(handle));
    touch(InputEvent::touch_drag({400, 400}));
    touch(InputEvent::touch_drag({500, 300}));
    touch(InputEvent::touch_release({500, 300}));
    ASSERT_TRUE(entry->is_linked());
    // The path is relative to the entry: up to the shared parent, then down to the exit.
    EXPECT_EQ(entry->to_record().exit_path.value_or(""), "../StarGateExit");
    // Turned by a drag from outside it, the entry's line still ends on the exit.
    touch(InputEvent::touch_press({300, 600}));
    touch(InputEvent::touch_drag({290, 660}));
    touch(InputEvent::touch_drag({200, 700}));
    touch(InputEvent::touch_release({200, 700}));
    // Proves that the turn took place; without it the checks on the line's end would pass
    // trivially.
    ASSERT_GT(std::fabs(entry->get_rotation()), 0.5f);
    // The line's points are local to the entry, so they must be recomputed as it turns, or the end
    // would swing away from the exit.
    const Vec2 end = entry->to_global(entry->get_node_as<Line2D>("Link")->get_points().back());
    EXPECT_NEAR(end.x, 500.0f, 0.01f);
    EXPECT_NEAR(end.y, 300.0f, 0.01f);
    entry->unselect();
    // The exit is only queued for deletion here, so the tree has to step before the entry can be
    // seen to lose its link.
    exit->queue_free();
    tree.step(1.0 / 60.0);
    tree.step(1.0 / 60.0);
    EXPECT_FALSE(entry->is_linked());
    EXPECT_FALSE(entry->get_handle()->takes_touches);
    seconds(0.55);
    EXPECT_TRUE(entry->get_handle()->takes_touches);  // after the spring-back, even unselected
}

TEST_F(Items, ASystemKeepsItsCentreLeftAndItsOrbitsRound) {
    auto* system = add<OrbitingSystemIndic>(LevelItemKind::OB, {360, 600});
    ASSERT_EQ(system->get_items().size(), 2u);
    EXPECT_EQ(system->a1, 160);
    EXPECT_EQ(system->b1, 160);  // a new system's orbit is a circle
    Indicator* orbiter = system->get_items()[1];
    // Orbit size is measured from the system's origin, not from the centre item: x = -200 gives
    // 200.
    orbiter->change_x(-200);
    orbiter->things_changed();
    EXPECT_EQ(system->b1, 200);  // and stays one while its orbiter moves
    Indicator* centre = system->get_items()[0];
    // Asks for a place right of the origin; the centre item is held at 0.
    centre->change_x(40);
    centre->things_changed();
    EXPECT_FLOAT_EQ(centre->get_position().x, 0.0f);
    system->add_second_orbiter();
    ASSERT_EQ(system->get_items().size(), 3u);
    EXPECT_FLOAT_EQ(system->get_items()[2]->get_position().x, -200.0f - 79.0f);
    EXPECT_EQ(system->to_record().system_type, 3);
    system->delete_second_orbiter();
    EXPECT_EQ(system->get_items().size(), 2u);
    EXPECT_FALSE(system->get_orbit(2)->is_visible());
    // Choosing the kind an orbiter already is keeps it; another kind replaces it.
    auto* heavy = dynamic_cast<BlackHoleIndic*>(system->get_items()[1]);
    ASSERT_NE(heavy, nullptr);
    heavy->set_mass(500);
    system->change_orbiter_kind(1, LevelItemKind::BH);
    // Compares pointers: a rebuilt black hole would also have lost the mass of 500.
    EXPECT_EQ(system->get_items()[1], heavy);
    EXPECT_DOUBLE_EQ(heavy->mass, 500.0);
    // The old orbiter is replaced here, so its pointer must not be used from this point on.
    system->change_orbiter_kind(1, LevelItemKind::SGEX2);
    EXPECT_EQ(system->get_items()[1]->item_type, LevelItemKind::SGEX2);
    // No game here, so no group is unlocked: the kind list offers the black hole, and an
    // orbiter of a locked kind (a loaded level's) is listed as what it is.
    system->show_settings();
    auto* kinds = system->get_node_as<OptionButton>("Settings/Panel/FirstObj/Kind");
    ASSERT_EQ(kinds->get_item_count(), 2);
    EXPECT_EQ(kinds->get_item_text(0), "Black hole");
    EXPECT_EQ(kinds->get_item_text(kinds->get_selected()), "Spinning exit");
    auto* second_kinds = system->get_node_as<OptionButton>("Settings/Panel/SecondObj/Kind");
    EXPECT_EQ(second_kinds->get_item_count(), 1);
}

TEST_F(Items, APanelOpensOnTheItemsOwnValuesAndOpeningChangesNone) {
    // As a loaded level or an undo leaves them: fields set, controls at their start.
    auto* hole = add<BlackHoleIndic>(LevelItemKind::BH, {100, 100});
    ItemRecord r;
    r.mass = 305.0;  // off the slider's steps of 10
    r.anti_matter = true;
    hole->apply_record(r);
    hole->show_settings();
    EXPECT_DOUBLE_EQ(hole->mass, 305.0);
    EXPECT_TRUE(hole->anti_matter);
    EXPECT_EQ(hole->get_node_as<Label>("Settings/Panel/MassValue")->get_text(), "305 M");
    // The slider can only rest on a multiple of 10, up to 5 away from 305. The mass itself must
    // not take over that rounded value when the panel opens.
    EXPECT_NEAR(hole->get_node_as<HSlider>("Settings/Panel/MassSlider")->get_value(), 305, 5);
    EXPECT_TRUE(hole->get_node_as<CheckBox>("Settings/Panel/AntiMatter")->is_pressed());

    auto* exit = add<StargateExit2Indic>(LevelItemKind::SGEX2, {300, 100});
    exit->radial_velocity = 0.03;
    exit->show_settings();
    EXPECT_DOUBLE_EQ(exit->radial_velocity, 0.03);
    EXPECT_EQ(exit->get_node_as<Label>("Settings/Panel/SpeedValue")->get_text(), "10");

    auto* system = add<OrbitingSystemIndic>(LevelItemKind::OB, {360, 600});
    system->change_orbiter_kind(1, LevelItemKind::SGEX1);
    tree.step(1.0 / 60.0);
    // Written straight to the fields, and unlike a new system's 160, so a panel that showed or
    // wrote back defaults would be caught.
    system->b1 = 200;
    system->velocity_multiplier1 = 25.0;
    system->revolving_direction1 = 1;
    system->show_settings();
    EXPECT_EQ(system->b1, 200);
    EXPECT_DOUBLE_EQ(system->velocity_multiplier1, 25.0);
    const std::string first = "Settings/Panel/FirstObj/";
    EXPECT_DOUBLE_EQ(system->get_b_slider(1)->get_value(), 200.0);
    EXPECT_EQ(system->get_node_as<Label>(first + "BValue")->get_text(), "200");
    EXPECT_EQ(system->get_node_as<Label>(first + "SpeedValue")->get_text(), "25");
    EXPECT_EQ(system->get_node_as<OptionButton>(first + "Direction")->get_selected_id(), 1);
    EXPECT_EQ(system->get_node_as<OptionButton>(first + "Kind")->get_selected_id(),
              static_cast<int>(LevelItemKind::SGEX1));
}

// Added against orbiter 1, orbiter 2 starts a hair inside it (79 of 79.17 units).
TEST_F(Items, MembersThatTouchCanStillBeDraggedApartButNeverThrough) {
    auto* system = add<OrbitingSystemIndic>(LevelItemKind::OB, {360, 600});
    tree.step(1.0 / 60.0);
    system->add_second_orbiter();
    tree.step(1.0 / 60.0);
    Indicator* first = system->get_items()[1];
    Indicator* second = system->get_items()[2];
    // Drags a member sideways to a global x in 20 small moves, as a finger would, pressing exactly
    // on its centre so that no grab offset enters the sums.
    auto drag_member = [&](Indicator* member, float to_x) {
        member->select();
        const Vec2 from = member->get_global_position();
        touch(InputEvent::touch_press(from, 0));
        for (int i = 1; i <= 20; ++i) {
            touch(InputEvent::touch_drag({from.x + (to_x - from.x) * i / 20.0f, from.y}, {}, 0));
        }
        touch(InputEvent::touch_release({to_x, from.y}, 0));
        member->unselect();
    };
    // Orbiters sit left of the centre (x = -60), orbiter 2 outside orbiter 1 (x = -160).
    drag_member(second, -20.0f);  // away from everything
    EXPECT_LT(second->get_position().x, -160.0f - 79.0f - 40.0f);
    // The target, global 300, is local -60, right on the centre item. The orbiter must move
    // inwards from -160 yet stop about one contact distance short, near -139.
    drag_member(first, 300.0f);  // towards the centre, against it
    EXPECT_GT(first->get_position().x, -155.0f);
    EXPECT_LT(first->get_position().x, -60.0f - 79.0f + 0.5f);
    const float first_x = first->get_position().x;
    drag_member(second, 800.0f);  // into orbiter 1: it stops there
    EXPECT_GT(first_x - second->get_position().x, 79.0f);
    // The blocked orbiter must not push the one it runs into.
    EXPECT_FLOAT_EQ(first->get_position().x, first_x);
}

}  // namespace
}  // namespace kv
