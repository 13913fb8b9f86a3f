/*
 * Checks who gets a touch or mouse event: a control or the late input stage behind the controls. A
 * fixture puts one button on the UI layer and counts its signals, while the base fixture records
 * what reaches the late stage. Events are sent one per frame, and the tests compare both records,
 * since an event that a control takes has to be missing from the late one. They cover holding a
 * touch from press to release, stacking order, pausing, toggling, fingers and a popup closed from
 * outside.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/PopupPanel.h"
#include "engine/ui/TextureButton.h"

using namespace kv;
using namespace kv::test;

namespace {

struct Counts {
    int pressed = 0, down = 0, up = 0;
    std::vector<bool> toggles;
};

// The slots hold `c` by reference, so it has to outlive the last signal the button emits.
void watch(BaseButton* b, Counts& c) {
    b->pressed.connect([&c] { ++c.pressed; });
    b->button_down.connect([&c] { ++c.down; });
    b->button_up.connect([&c] { ++c.up; });
    b->toggled.connect([&c](bool on) { c.toggles.push_back(on); });
}

// The button covers x 100 to 300 and y 100 to 180, so the point (150, 140) used throughout lies
// inside it.
struct Buttons : UiFixture {
    Buttons() {
        button = layer->make_child<TextureButton>("Play");
        button->set_expand(true);
        button->set_rect({100, 100, 200, 80});
        watch(button, counts);
    }
    TextureButton* button;
    Counts counts;
};

}  // namespace

TEST_F(Buttons, ClickPressesAnEnabledButtonAndADisabledOneIgnoresIt) {
    struct Case {
        bool disabled;
        bool mouse;
        int pressed, down;
    };
    const Case cases[] = {
        {false, false, 1, 1}, {false, true, 1, 1}, {true, false, 0, 0}, {true, true, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "disabled " << c.disabled << " mouse " << c.mouse);
        // The fixture is shared by all four cases. Assigning in place keeps the object that the
        // connected slots refer to.
        counts = {};
        late->seen.clear();
        button->set_disabled(c.disabled);
        c.mouse ? click_mouse({150, 140}) : tap({150, 140});
        EXPECT_EQ(counts.pressed, c.pressed);
        EXPECT_EQ(counts.down, c.down);
        EXPECT_TRUE(late->seen.empty()) << "a press over a control reached the late stage";
    }
}

TEST_F(Buttons, TouchOverAControlNeverReachesTheLateStageButOneOutsideDoes) {
    press({150, 140});
    drag({400, 600});  // leaves the button while held: still the button's
    release({400, 600});
    EXPECT_TRUE(late->seen.empty());
    EXPECT_EQ(counts.pressed, 0) << "released off the button: no press";
    // Letting go elsewhere still ends the hold, so button_up comes without a pressed signal.
    EXPECT_EQ(counts.up, 1);

    // The press decides who owns the gesture: this one starts on empty space, so its drag and
    // release stay with the late stage even over the button.
    press({500, 900});
    drag({150, 140});  // into the button without a press on it
    release({150, 140});
    EXPECT_EQ(late->seen, (std::vector<InputEvent::Type>{InputEvent::Type::TouchPress,
                                                         InputEvent::Type::TouchDrag,
                                                         InputEvent::Type::TouchRelease}));
    EXPECT_EQ(counts.pressed, 0);
}

TEST_F(Buttons, IgnoreFilterLetsTouchesThroughAndPausedControlsTakeNothing) {
    auto* label = layer->make_child<Label>("Caption", "over the button");
    label->set_rect({100, 100, 200, 80});
    tap({150, 140});
    EXPECT_EQ(counts.pressed, 1) << "a label lets the press through to the button below";

    tree.set_paused(true);
    // The recorder would be paused along with the tree, so it is set to keep processing. The two
    // events expected below are the press and the release of one tap.
    late->set_pause_mode(PauseMode::Process);
    tap({150, 140});
    EXPECT_EQ(counts.pressed, 1);
    EXPECT_EQ(late->seen.size(), 2u) << "a paused control neither takes nor blocks the touch";
}

// The three buttons share one rectangle, so the count that rises shows who won. Hiding the upper
// layer hands the tap to the later sibling, and a z index of 5 then lifts the fixture's button
// above that sibling.
TEST_F(Buttons, TopmostControlTakesThePress) {
    auto* other_layer = tree.get_root()->make_child<CanvasLayer>("Above");
    other_layer->set_layer(2);
    auto* above = other_layer->make_child<Button>("Above");
    above->set_rect({100, 100, 200, 80});
    Counts above_counts;
    watch(above, above_counts);
    auto* sibling = layer->make_child<Button>("LaterSibling");
    sibling->set_rect({100, 100, 200, 80});
    Counts sibling_counts;
    watch(sibling, sibling_counts);

    tap({150, 140});
    EXPECT_EQ(above_counts.pressed, 1) << "higher layer first";
    other_layer->set_visible(false);
    tap({150, 140});
    EXPECT_EQ(sibling_counts.pressed, 1) << "later sibling first";
    button->set_z_index(5);
    tap({150, 140});
    EXPECT_EQ(counts.pressed, 1) << "higher z first";
}

TEST_F(Buttons, ToggleButtonFlipsOnEachClickAndEmitsToggledBeforePressed) {
    button->set_toggle_mode(true);
    std::vector<std::string> order;
    button->toggled.connect([&](bool) { order.push_back("toggled"); });
    button->pressed.connect([&] { order.push_back("pressed"); });
    tap({150, 140});
    tap({150, 140});
    EXPECT_EQ(counts.toggles, (std::vector<bool>{true, false}));
    EXPECT_EQ(order, (std::vector<std::string>{"toggled", "pressed", "toggled", "pressed"}));
    // Two clicks bring the toggle back to off.
    EXPECT_FALSE(button->is_pressed());
}

TEST_F(Buttons, EachFingerKeepsItsOwnControl) {
    auto* right = layer->make_child<Button>("Right");
    right->set_rect({400, 100, 200, 80});
    Counts right_counts;
    watch(right, right_counts);
    // Finger 1 goes down first and on the fixture's button, so the result depends on the finger's
    // number and not on the order of touching.
    press({150, 140}, 1);
    press({450, 140}, 0);
    release({150, 140}, 1);
    release({450, 140}, 0);
    EXPECT_EQ(right_counts.pressed, 1);
    EXPECT_EQ(counts.pressed, 0) << "only the Click inputs (finger 0) press buttons";
    EXPECT_TRUE(late->seen.empty());
}

TEST_F(Buttons, PopupHidesOnAnOutsideTapThatGoesNowhereElse) {
    auto* popup = layer->make_child<PopupPanel>("Settings");
    int hides = 0;
    popup->popup_hide.connect([&] { ++hides; });
    popup->popup_centered({400, 300});
    // Centred on a 720 by 1280 screen: (720 - 400) / 2 = 160 and (1280 - 300) / 2 = 490.
    EXPECT_EQ(popup->get_rect(), (Rect2{160, 490, 400, 300}));
    auto* inside = popup->make_child<Button>("Close");
    // The rectangle is relative to the popup, so on screen it starts at (180, 510) and the tap at
    // (200, 530) hits it.
    inside->set_rect({20, 20, 150, 80});
    Counts inside_counts;
    watch(inside, inside_counts);

    tap({200, 530});
    EXPECT_TRUE(popup->is_visible());
    EXPECT_EQ(inside_counts.pressed, 1);

    tap({150, 140});  // over the button, outside the popup
    EXPECT_FALSE(popup->is_visible());
    EXPECT_EQ(hides, 1);
    EXPECT_EQ(counts.pressed, 0);
    // The release of the closing tap is swallowed too, although the popup is hidden by the end of
    // it.
    EXPECT_TRUE(late->seen.empty());

    tap({150, 140});
    EXPECT_EQ(counts.pressed, 1) << "once hidden the popup takes nothing";
    EXPECT_EQ(hides, 1);
}
