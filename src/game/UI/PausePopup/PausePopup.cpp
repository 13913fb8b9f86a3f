/*
 * Builds a dialog of icon buttons that hand over to UIHandler or Global, then plays a short
 * opening animation in _ready. The constructor creates all the controls, so a derived class can
 * change the dialog before _ready looks up the arrows and sets them from the current level.
 * Continue and the back request share on_continue, which closes the popup and un-pauses the tree;
 * the other buttons do not touch the pause state here.
 */
#include "game/UI/PausePopup/PausePopup.h"

#include <memory>

#include "engine/scene/Animation.h"
#include "engine/scene/AnimationPlayer.h"
#include "engine/scene/SceneTree.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/TextureButton.h"
#include "game/Global/Global.h"
#include "game/Global/LevelScene.h"
#include "game/Global/UIHandler.h"
#include "game/Global/UITheme.h"
#include "game/UI/Layout.h"
#include "game/UI/UIButtons.h"

namespace kv {

namespace {

constexpr LayoutElement LAYOUT[] = {
    {"Content/Dialog", {0.5f, 0.5f, 0.5f, 0.5f}, {-300.0f, -360.0f, 300.0f, 360.0f}},
    {"Content/Dialog/Title", {0.0f, 0.0f, 1.0f, 0.0f}, {0.0f, 30.0f, 0.0f, 110.0f}},
    {"Content/Dialog/Continue", {0.5f, 0.0f, 0.5f, 0.0f}, {-80.0f, 140.0f, 80.0f, 300.0f}},
    {"Content/Dialog/Restart", {0.5f, 0.0f, 0.5f, 0.0f}, {-170.0f, 340.0f, -60.0f, 450.0f}},
    {"Content/Dialog/Home", {0.5f, 0.0f, 0.5f, 0.0f}, {60.0f, 340.0f, 170.0f, 450.0f}},
    {"Content/Dialog/Left", {0.5f, 0.0f, 0.5f, 0.0f}, {-235.0f, 510.0f, -125.0f, 620.0f}},
    {"Content/Dialog/Levels", {0.5f, 0.0f, 0.5f, 0.0f}, {-55.0f, 510.0f, 55.0f, 620.0f}},
    {"Content/Dialog/Right", {0.5f, 0.0f, 0.5f, 0.0f}, {125.0f, 510.0f, 235.0f, 620.0f}},
};

}  // namespace

PausePopup::PausePopup(std::string name) : Popup(std::move(name)) {
    const UITheme& theme = UITheme::get();
    auto* dialog = content()->make_child<Panel>("Dialog");
    dialog->set_fill_color(theme.panel);
    dialog->set_border_color(theme.panel_border);
    // Half of the 600 × 720 dialog, so the opening scale grows from its middle and not from a
    // corner.
    dialog->set_pivot_offset({300.0f, 360.0f});
    dialog->make_child<Label>("Title", "Paused")->set_style(theme.title);

    UIButtons::on_press(
        *UIButtons::add_icon(*dialog, "Continue", "ui/continue", 160.0f), *this,
        [this] { on_continue(); }, true);
    UIButtons::on_press(
        *UIButtons::add_icon(*dialog, "Restart", "ui/restart", 110.0f), *this,
        [this] { on_restart(); }, true);
    UIButtons::on_press(
        *UIButtons::add_icon(*dialog, "Home", "ui/home", 110.0f), *this, [this] { on_home(); },
        true);
    UIButtons::on_press(
        *UIButtons::add_icon(*dialog, "Levels", "ui/levels", 110.0f), *this,
        [this] {
            // Hides the popup itself, unlike Restart and Home, which go through hide_pause_popup.
            hide();
            if (UIHandler* ui = UIHandler::of(*this)) {
                ui->run_levels_window(false);
            }
        },
        true);
    UIButtons::on_press(
        *UIButtons::add_icon(*dialog, "Left", "ui/arrow_left", 110.0f), *this,
        [this] {
            if (Global* global = Global::of(*this)) {
                global->play_previous_level();
            }
        },
        true);
    UIButtons::on_press(
        *UIButtons::add_icon(*dialog, "Right", "ui/arrow_right", 110.0f), *this,
        [this] {
            if (Global* global = Global::of(*this)) {
                global->play_next_level();
            }
        },
        true);

    auto show = std::make_shared<Animation>(0.3);
    // Back with Ease::Out goes slightly past 1.0 before it settles, which gives the dialog a small
    // bounce.
    show->add_value_track("Content/Dialog", &Control::set_scale)
        .key(0.0, Vec2{0.8f, 0.8f})
        .key(0.3, Vec2{1.0f, 1.0f}, Trans::Back, Ease::Out);
    auto* player = make_child<AnimationPlayer>("AnimationPlayer");
    // The track path "Content/Dialog" starts at the popup, so the player, one of its children,
    // takes its parent as root.
    player->set_root_node(NodePath(".."));
    player->add_animation("show", std::move(show));
    // Runs last, since each path in the table must already name a control.
    Layout::apply(*this, LAYOUT);
}

Control* PausePopup::dialog() const {
    return get_node_as<Control>("Content/Dialog");
}

void PausePopup::_ready() {
    Popup::_ready();
    const UIHandler* ui = UIHandler::of(*this);
    const auto* level = ui ? dynamic_cast<const LevelScene*>(ui->current_scene.get()) : nullptr;
    // Anything but a LevelScene, or no handler at all, counts as in sequence, so then Global alone
    // decides about the arrows.
    const bool in_sequence = !level || level->in_level_sequence();
    if (Global* global = Global::of(*this)) {
        // A created level's pause popup takes the level arrows out.
        if (auto* right = get_node_as<TextureButton>("Content/Dialog/Right")) {
            right->set_disabled(!in_sequence || !global->is_there_next_level());
        }
        if (auto* left = get_node_as<TextureButton>("Content/Dialog/Left")) {
            left->set_disabled(!in_sequence || !global->is_there_previous_level());
        }
    }
    get_node<AnimationPlayer>("AnimationPlayer").play("show");
}

void PausePopup::on_continue() {
    // Set first, so that a later back request does not continue a second time.
    closed_ = true;
    if (UIHandler* ui = UIHandler::of(*this)) {
        ui->hide_pause_popup();
    } else {
        queue_free();
    }
    // The popup may already be out of the tree here, so the pointer is checked.
    if (SceneTree* tree = get_tree()) {
        tree->set_paused(false);
    }
}

void PausePopup::on_restart() {
    // The popup goes first, then the level is replayed; without a handler nothing happens and the
    // popup stays up.
    if (UIHandler* ui = UIHandler::of(*this)) {
        ui->hide_pause_popup();
        ui->replay_current_level();
    }
}

void PausePopup::on_home() {
    if (UIHandler* ui = UIHandler::of(*this)) {
        ui->hide_pause_popup();
        ui->back_to_home(false);
    }
}

bool PausePopup::on_back_request() {
    if (!closed_) {
        on_continue();
    }
    return true;
}

}  // namespace kv
