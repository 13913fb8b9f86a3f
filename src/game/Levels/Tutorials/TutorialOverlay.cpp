/*
 * Builds and looks up the pieces that tutorial overlays share: the level and its aimer, the finger
 * picture, the dialog, the notes and two slide animations. The constructor adds the "Animator"
 * tween, and later calls find it, the finger and the dialog buttons again by name instead of
 * keeping pointers, so the names used when making and when finding a child must match. Both slides
 * run on that one tween and do nothing when their target is missing. slide_drag works on aimer_,
 * which has to be filled in before the call.
 */
#include "game/Levels/Tutorials/TutorialOverlay.h"

#include "engine/render/Sprite.h"
#include "engine/scene/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "game/Global/UIHandler.h"
#include "game/Global/UITheme.h"
#include "game/Levels/Level.h"
#include "game/Player/Aimer.h"
#include "game/UI/Layout.h"

namespace kv {

namespace {

constexpr const char* FINGER = "Assets/Imgs/Tutorial/finger.png";
constexpr const char* FINGER_CLICKED = "Assets/Imgs/Tutorial/finger_clicked.png";

// Dialogs and notes hang below the HUD, centred whatever the window's width.
constexpr LayoutElement DIALOG = {"DialogWindow", {0.5f, 0.0f, 0.5f, 0.0f}, {-300, 150, 300, 480}};
// Anchors are fractions of the dialog and offsets are added to them. In the 600 by 330 dialog,
// "Skip" hangs from the bottom left corner and covers x 40 to 280 and y 210 to 300, while
// "PlayTutorial" covers x 320 to 560 at the same height. The text ends at y 194, just above both.
constexpr LayoutElement DIALOG_PARTS[] = {
    {"Text", {0, 0, 1, 0}, {30, 24, -30, 194}},
    {"Skip", {0, 1, 0, 1}, {40, -120, 280, -30}},
    {"PlayTutorial", {1, 1, 1, 1}, {-280, -120, -40, -30}},
};
constexpr LayoutElement NOTE = {"", {0.5f, 0.0f, 0.5f, 0.0f}, {-300, 150, 300, 320}};
// The text keeps 30 units free at the sides and 25 above and below, which leaves 540 by 120 of the
// 600 by 170 note.
constexpr LayoutElement NOTE_PARTS[] = {
    {"Text", {0, 0, 1, 1}, {30, 25, -30, -25}},
};

void make_text(Panel& panel, const std::string& text) {
    auto* label = panel.make_child<Label>("Text", text);
    label->set_style(UITheme::get().body);
    label->set_autowrap(true);
    label->set_align(HAlign::Center);
}

}  // namespace

TutorialOverlay::TutorialOverlay(std::string name) : Node2D(std::move(name)) {
    make_child<Tween>("Animator");
}

Level* TutorialOverlay::level() const {
    if (UIHandler* ui = UIHandler::of(*this)) {
        if (auto* scene = dynamic_cast<Level*>(ui->current_scene.get())) {
            return scene;
        }
    }
    // Reached when there is no UIHandler or its current scene is not a Level; the nearest Level
    // among the ancestors wins.
    for (Node* n = get_parent(); n != nullptr; n = n->get_parent()) {
        if (auto* found = dynamic_cast<Level*>(n)) {
            return found;
        }
    }
    return nullptr;
}

Aimer* TutorialOverlay::find_aimer() const {
    Level* running = level();
    return running ? running->get_node_as<Aimer>("SpaceShip/Aimer") : nullptr;
}

Tween* TutorialOverlay::animator() const {
    return get_node_as<Tween>("Animator");
}

Sprite* TutorialOverlay::make_finger() {
    auto* picture = make_child<Sprite>("Finger", FINGER);
    // Uncentred, the node's position is the picture's top left corner, and FINGER_TIP is measured
    // from there.
    picture->set_centered(false);
    picture->hide();
    return picture;
}

Sprite* TutorialOverlay::finger() const {
    return get_node_as<Sprite>("Finger");
}

void TutorialOverlay::set_finger_pressed(bool pressed) const {
    if (Sprite* picture = finger()) {
        picture->set_texture(std::string(pressed ? FINGER_CLICKED : FINGER));
    }
}

Panel* TutorialOverlay::make_dialog(const std::string& text) {
    const UITheme& theme = UITheme::get();
    auto* panel = make_child<Panel>(DIALOG.path);
    make_text(*panel, text);
    panel->make_child<Button>("Skip", "Skip");
    auto* play = panel->make_child<Button>("PlayTutorial", "Show me");
    play->set_colors(theme.coin, theme.gold, theme.gold_dark);
    // The children already carry the names listed in DIALOG_PARTS, so a renamed child needs the
    // same change there and in the callers of dialog_button.
    Layout::place(*panel, DIALOG);
    Layout::apply(*panel, DIALOG_PARTS);
    return panel;
}

Button* TutorialOverlay::dialog_button(const std::string& name) const {
    return get_node_as<Button>("DialogWindow/" + name);
}

Panel* TutorialOverlay::make_note(const std::string& name, const std::string& text) {
    auto* panel = make_child<Panel>(name);
    make_text(*panel, text);
    Layout::place(*panel, NOTE);
    Layout::apply(*panel, NOTE_PARTS);
    return panel;
}

void TutorialOverlay::click() const {
    if (UIHandler* ui = UIHandler::of(*this)) {
        ui->play_basic_click_sound();
    }
}

void TutorialOverlay::slide_drag(Vec2 to, double duration) const {
    Aimer* aim = aimer_.get();
    Tween* tween = animator();
    if (!aim || !tween) {
        return;
    }
    const NodeRef<Aimer> ref = aim;
    // The start value is read at the time of the call, so a slide begun after another has ended
    // carries on from where the drag vector was left.
    tween->interpolate_method<Vec2>(
        aim, [ref](Vec2 v) { ref->external_mouse_position = v; }, aim->external_mouse_position, to,
        duration, Trans::Cubic, Ease::Out);
    tween->start();
}

void TutorialOverlay::slide_finger(Vec2 to, double duration) const {
    Sprite* picture = finger();
    Tween* tween = animator();
    if (!picture || !tween) {
        return;
    }
    tween->interpolate_property(picture, &Node2D::set_position, picture->get_position(), to,
                                duration, Trans::Cubic, Ease::Out);
    tween->start();
}

}  // namespace kv
