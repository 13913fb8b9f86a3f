/*
 * Drives controls with simulated touches, wheel turns, keys and text, and checks their values,
 * signals, rectangles and focus. Tests of plain value rules build a control on its own; the others
 * use the fixture's tree, where press, drag, release, tap and send deliver the events. Events that
 * no control takes end up in late->seen, so an empty list there shows that the interface kept
 * them. Containers are laid out by a frame step or a direct sort_children(), which must come
 * before their children's rectangles are used.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "UiFixture.h"
#include "engine/input/KeyCodes.h"
#include "engine/input/ScreenKeyboard.h"
#include "engine/ui/BoxContainer.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/GridContainer.h"
#include "engine/ui/HSlider.h"
#include "engine/ui/LineEdit.h"
#include "engine/ui/OptionButton.h"
#include "engine/ui/PopupPanel.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/ScrollContainer.h"
#include "engine/ui/VSlider.h"

using namespace kv;
using namespace kv::test;

namespace {
constexpr int KEY_RETURN = 13;
constexpr int KEY_BACKSPACE = 8;
}  // namespace

// Steps count from the minimum, not from zero: in 10..20 with step 3, 14.4 is 1.47 steps up, which
// rounds to 1 and gives 13. The maximum itself is 3.33 steps up and gives 19, so the top of a
// range may be out of reach. Step 0 turns rounding off, and NaN ends at the minimum.
TEST(Range, ValuesAreSteppedFromTheMinimumThenClamped) {
    struct Case {
        double min, max, step, set, expected;
    };
    const Case cases[] = {
        {0, 100, 1, 42.4, 42},  {0, 100, 1, 42.6, 43},   {0, 100, 1, -5, 0},
        {0, 100, 1, 250, 100},  {10, 20, 3, 14.4, 13},   {10, 20, 3, 20, 19},
        {0, 1, 0.25, 0.6, 0.5}, {0, 100, 0, 33.3, 33.3}, {-30, 0, 5, -12, -10},
        {0, 100, 1, NAN, 0},
    };
    for (const Case& c : cases) {
        HSlider s;
        // Limits and step are set first, so that set_value works with this case's range and not
        // the defaults.
        s.set_min(c.min);
        s.set_max(c.max);
        s.set_step(c.step);
        s.set_value(c.set);
        EXPECT_DOUBLE_EQ(s.get_value(), c.expected)
            << c.min << ".." << c.max << " step " << c.step << " set " << c.set;
    }
}

TEST(Range, ValueChangedFiresOnlyOnChange) {
    ProgressBar bar;
    std::vector<double> seen;
    bar.value_changed.connect([&](double v) { seen.push_back(v); });
    bar.set_value(40);
    bar.set_value(40);
    // Reported as the clamped 100, the value that is stored, not as the 140 asked for.
    bar.set_value(140);
    EXPECT_EQ(seen, (std::vector<double>{40, 100}));
}

TEST_F(UiFixture, SliderFollowsTheFingerWithinItsBounds) {
    auto* s = layer->make_child<HSlider>();
    s->set_rect({100, 200, 448, 60});  // 400 units of travel between the grabber's ends
    s->set_step(10);
    std::vector<double> seen;
    s->value_changed.connect([&](double v) { seen.push_back(v); });
    // The grabber's centre travels from x = 124 to 524, so 324 is 200 / 400, or half the range.
    press({124 + 200, 230});
    EXPECT_DOUBLE_EQ(s->get_value(), 50);
    drag({700, 230});  // far past the end
    EXPECT_DOUBLE_EQ(s->get_value(), 100);
    drag({0, 230});
    EXPECT_DOUBLE_EQ(s->get_value(), 0);
    release({0, 230});
    EXPECT_EQ(seen, (std::vector<double>{50, 100, 0}));
    EXPECT_TRUE(late->seen.empty());

    auto* v = layer->make_child<VSlider>();
    v->set_rect({600, 300, 60, 448});
    press({630, 324});  // the top end is the maximum
    EXPECT_DOUBLE_EQ(v->get_value(), 100);
}

// Ten rows of 100 in a window of 300 leave 1000 - 300 = 700 units to scroll. With no separation,
// row i covers 100 * i to 100 * (i + 1) of the content, which tells the tests which row a point
// hits.
struct Scrolling : UiFixture {
    Scrolling() {
        scroll = layer->make_child<ScrollContainer>("List");
        scroll->set_rect({100, 100, 300, 300});
        scroll->set_h_scroll_enabled(false);
        auto* box = scroll->make_child<VBoxContainer>("Rows");
        box->set_separation(0);
        for (int i = 0; i < 10; ++i) {
            auto* b = box->make_child<Button>("Row", "Row " + std::to_string(i));
            b->set_custom_minimum_size({300, 100});
            // The row number is copied, since the connection lives on after the loop variable is
            // gone.
            b->pressed.connect([this, i] { pressed.push_back(i); });
        }
        tree.step(1.0 / 60.0);  // containers lay out
    }
    ScrollContainer* scroll;
    std::vector<int> pressed;
};

TEST_F(Scrolling, ScrollValuesStayWithinTheContent) {
    EXPECT_FLOAT_EQ(scroll->get_max_v_scroll(), 700);
    EXPECT_FLOAT_EQ(scroll->get_max_h_scroll(), 0);
    struct Case {
        float set, expected;
    };
    // The order counts: 1e6 leaves the list at 700, the NaN after it must still read 700, and the
    // content position at the end is checked in that state.
    for (const Case c : {Case{-50, 0}, Case{250, 250}, Case{1e6f, 700}, Case{NAN, 700}}) {
        scroll->set_v_scroll(c.set);
        EXPECT_FLOAT_EQ(scroll->get_v_scroll(), c.expected) << c.set;
    }
    scroll->set_h_scroll(80);
    EXPECT_FLOAT_EQ(scroll->get_h_scroll(), 0);
    EXPECT_EQ(scroll->get_content()->get_position(), (Vec2{0, -700}));
}

TEST_F(Scrolling, TapPressesTheRowUnderTheFingerAndOnlyInsideTheWindow) {
    scroll->set_v_scroll(150);
    tap({200, 120});  // row 1 spans 100..200 of the content, shown at -50..50
    tap({200, 450});  // row 4 would be here, but it lies outside the window
    EXPECT_EQ(pressed, (std::vector<int>{1}));
    // The two events are the press and release of the second tap; the row took both of the first.
    EXPECT_EQ(late->seen.size(), 2u) << "outside the clipped window the touch is the game's";
}

TEST_F(Scrolling, DragFromARowScrollsAndCancelsTheRow) {
    press({200, 350});
    drag({200, 340});  // inside the dead zone: still the row's
    EXPECT_FLOAT_EQ(scroll->get_v_scroll(), 0);
    // The list moves by the full distance from the press, 350 - 150 = 200; the dead zone is not
    // taken off.
    drag({200, 150});
    EXPECT_FLOAT_EQ(scroll->get_v_scroll(), 200);
    drag({200, -2000});
    EXPECT_FLOAT_EQ(scroll->get_v_scroll(), 700);
    // The finger is far outside the window by now, but the gesture still belongs to the list, so
    // neither the row nor the game hears of the release.
    release({200, -2000});
    EXPECT_TRUE(pressed.empty());
    EXPECT_TRUE(late->seen.empty());
}

TEST_F(Scrolling, WheelOverARowScrollsTheList) {
    // The pointer is over a button, so the wheel event has to get past it to the list that
    // contains it.
    send(InputEvent::mouse_button({200, 150}, InputEvent::MOUSE_WHEEL_DOWN, true));
    EXPECT_FLOAT_EQ(scroll->get_v_scroll(), ScrollContainer::WHEEL_STEP);
    EXPECT_TRUE(pressed.empty());
    EXPECT_TRUE(late->seen.empty());
}

TEST_F(UiFixture, PassFilterOffersThePressToTheParentControl) {
    struct Recorder : Control {
        using Control::Control;
        // Records the press without accepting it, so whether the parent sees it too is left to the
        // child's mouse filter.
        void _gui_input(InputEvent& e) override {
            if (e.is_action_pressed("Click")) {
                presses.push_back(e.position);
            }
        }
        std::vector<Vec2> presses;
    };
    auto* parent = layer->make_child<Recorder>("Parent");
    parent->set_rect({100, 100, 300, 300});
    auto* child = parent->make_child<Recorder>("Child");
    child->set_rect({50, 50, 100, 100});
    child->set_mouse_filter(MouseFilter::Pass);
    // The parent starts at (100, 100) and the child at (150, 150), so this one point reads as (60,
    // 70) and (10, 20).
    press({160, 170});
    EXPECT_EQ(child->presses, (std::vector<Vec2>{{10, 20}})) << "positions are local";
    EXPECT_EQ(parent->presses, (std::vector<Vec2>{{60, 70}}));
    child->set_mouse_filter(MouseFilter::Stop);
    press({160, 170}, 0);
    EXPECT_EQ(parent->presses.size(), 1u);
}

TEST_F(UiFixture, LineEditTypesShowsTheKeyboardAndConfirmsOnEnter) {
    std::vector<bool> keyboard;
    ScreenKeyboard::set_hook([&](bool shown) { keyboard.push_back(shown); });
    auto* field = layer->make_child<LineEdit>("Name");
    field->set_rect({100, 100, 400, 80});
    // The limit counts characters, not bytes: the final "Zétra " has 6 characters but takes 7
    // bytes in UTF-8.
    field->set_max_length(6);
    std::vector<std::string> changes, entered;
    field->text_changed.connect([&](const std::string& t) { changes.push_back(t); });
    field->text_entered.connect([&](const std::string& t) { entered.push_back(t); });

    tap({150, 140});
    EXPECT_TRUE(field->has_focus());
    send(InputEvent::text_input("Zé"));
    // The newline and tab are dropped, and the two letters that remain give a single text_changed.
    send(InputEvent::text_input("ta\n\t"));
    send(InputEvent::key(KEY_BACKSPACE, true));
    send(InputEvent::text_input("ra 9000"));  // only three characters fit
    EXPECT_EQ(field->get_text(), "Zétra ");
    EXPECT_EQ(changes, (std::vector<std::string>{"Zé", "Zéta", "Zét", "Zétra "}));
    send(InputEvent::key(KEY_RETURN, true));
    EXPECT_EQ(entered, (std::vector<std::string>{"Zétra "}));
    EXPECT_FALSE(field->has_focus());
    EXPECT_EQ(keyboard, (std::vector<bool>{true, false}));
    EXPECT_TRUE(late->seen.empty()) << "a focused field keeps its keys";

    send(InputEvent::text_input("x"));
    EXPECT_EQ(late->seen, (std::vector<InputEvent::Type>{InputEvent::Type::TextInput}));
    tap({150, 140});
    tap({600, 900});  // a press elsewhere lets go of the field
    EXPECT_FALSE(field->has_focus());
    EXPECT_EQ(keyboard, (std::vector<bool>{true, false, true, false}));
    tap({150, 140});
    tap({150, 140});  // the system may have dismissed it: a tap on the field asks again
    EXPECT_EQ(keyboard, (std::vector<bool>{true, false, true, false, true, true}));
    // The hook is static and refers to this test's local list, so it must be cleared before the
    // list goes.
    ScreenKeyboard::set_hook(nullptr);
}

// A name longer than its field: the caret moves, edits happen there, and the text slides
// only as far as the caret needs.
TEST_F(UiFixture, LineEditEditsAtTheCaretAndKeepsItInView) {
    auto* field = layer->make_child<LineEdit>("Name");
    field->set_rect({100, 100, 300, 80});
    field->set_text("Zé station on the far side of the second moon");
    auto key = [&](int code) { send(InputEvent::key(code, true)); };
    tap({150, 140});
    ASSERT_TRUE(field->has_focus());
    EXPECT_EQ(field->get_caret_column(), field->get_length());
    const float at_end = field->get_scroll();
    EXPECT_GT(at_end, 0.0f) << "the end, where the caret is, is in view";
    key(keys::HOME);
    EXPECT_EQ(field->get_caret_column(), 0);
    EXPECT_EQ(field->get_scroll(), 0.0f);
    key(keys::RIGHT);
    key(keys::RIGHT);  // over the two bytes of é
    // The caret stands after é, at column 2. The insert gives "Zé!" and column 3, left goes back
    // to 2, and backspace then removes é as one character, leaving "Z!" and column 1.
    send(InputEvent::text_input("!"));
    key(keys::LEFT);
    key(keys::BACKSPACE);
    EXPECT_EQ(field->get_text(), "Z! station on the far side of the second moon");
    EXPECT_EQ(field->get_caret_column(), 1);
    EXPECT_EQ(field->get_scroll(), 0.0f) << "the caret near the start needs no slide";
    key(keys::END);
    EXPECT_EQ(field->get_caret_column(), field->get_length());
    EXPECT_NEAR(field->get_scroll(), at_end, 20.0f) << "back at the end (one letter narrower)";
    const float end_again = field->get_scroll();
    // A press on the focused field puts the caret under the finger; the view stays.
    tap({130, 140});
    // The view is slid to the end, so a point 30 units into the field falls well inside the text,
    // away from both its first and its last characters.
    EXPECT_GT(field->get_caret_column(), 5);
    EXPECT_LT(field->get_caret_column(), field->get_length() - 5);
    EXPECT_FLOAT_EQ(field->get_scroll(), end_again);
    field->release_focus();
    EXPECT_EQ(field->get_scroll(), 0.0f) << "at rest a field shows its start";
}

TEST_F(UiFixture, BoxesAndGridsPlaceChildrenByMinimumSizeAndSeparation) {
    auto* column = layer->make_child<VBoxContainer>();
    column->set_separation(10);
    auto* a = column->make_child<Control>("A");
    a->set_custom_minimum_size({100, 40});
    auto* b = column->make_child<Control>("B");
    b->set_custom_minimum_size({60, 30});
    b->set_h_size_flags(size_flags::SHRINK_CENTER);
    auto* hidden = column->make_child<Control>("Hidden");
    hidden->hide();
    hidden->set_custom_minimum_size({500, 500});
    column->sort_children();
    // 100 is the widest visible child and 80 is 40 + 10 + 30; the hidden child adds neither its
    // size nor a separation.
    EXPECT_EQ(column->get_size(), (Vec2{100, 80}));
    EXPECT_EQ(a->get_rect(), (Rect2{0, 0, 100, 40}));
    // Centred in the column, at (100 - 60) / 2 = 20, and below A and the gap, at 40 + 10 = 50.
    EXPECT_EQ(b->get_rect(), (Rect2{20, 50, 60, 30}));

    auto* grid = layer->make_child<GridContainer>();
    grid->set_columns(2);
    grid->set_separation(4, 6);
    const Vec2 mins[] = {{50, 20}, {30, 40}, {70, 10}};
    std::vector<Control*> cells;
    for (Vec2 m : mins) {
        cells.push_back(grid->make_child<Control>());
        cells.back()->set_custom_minimum_size(m);
    }
    grid->sort_children();
    // Each column is as wide as its widest cell, 70 and 30, and each row as tall as its tallest,
    // 40 and 10. With the gaps this gives 70 + 4 + 30 = 104 by 40 + 6 + 10 = 56, and the second
    // column starts at 74.
    EXPECT_EQ(grid->get_size(), (Vec2{104, 56}));
    EXPECT_EQ(cells[1]->get_rect(), (Rect2{74, 0, 30, 40}));
    EXPECT_EQ(cells[2]->get_rect(), (Rect2{0, 46, 70, 10}));
}

TEST_F(UiFixture, OptionButtonListSelectsAnEntryById) {
    auto* option = layer->make_child<OptionButton>("Kind");
    option->add_item("Planet", 10);
    option->add_item("Black hole", 20);
    option->set_position({100, 100});
    option->set_size({300, 80});
    std::vector<int> chosen;
    // The signal carries the index of the entry, while get_selected_id() returns the id given to
    // add_item, so choosing the second entry reports 1 here and 20 there. The first entry counts
    // as selected before any choice is made.
    option->item_selected.connect([&](int i) { chosen.push_back(i); });
    EXPECT_EQ(option->get_selected_id(), 10);
    tap({150, 130});
    ASSERT_TRUE(option->is_list_open());
    // The popup is laid out in this frame, so the rectangles below are read after it.
    tree.step(1.0 / 60.0);
    const Rect2 list = option->get_popup()->get_global_rect();
    auto* second = option->get_popup()->get_node_as<Control>("Items")->get_children().at(1);
    const Rect2 row = dynamic_cast<Control*>(second)->get_global_rect();
    EXPECT_GT(row.position.y, list.position.y);
    tap(row.center());
    EXPECT_EQ(chosen, (std::vector<int>{1}));
    EXPECT_EQ(option->get_selected_id(), 20);
    EXPECT_EQ(option->get_text(), "Black hole");
    EXPECT_FALSE(option->is_list_open());
}

TEST_F(UiFixture, AnchoredControlFollowsTheViewport) {
    auto* bar = layer->make_child<Control>("BottomBar");
    bar->set_size({0, 120});
    // The preset takes the width from the viewport and keeps the height, so the top edge is 1280 -
    // 120 = 1160. It moves to 1560 - 120 = 1440 as soon as the design size changes, with no frame
    // step between.
    bar->set_anchors_preset(LayoutPreset::BottomWide);
    EXPECT_EQ(bar->get_rect(), (Rect2{0, 1160, 720, 120}));
    tree.set_design_size({720, 1560});
    EXPECT_EQ(bar->get_rect(), (Rect2{0, 1440, 720, 120}));
}
