#include "game/UI/WinPopup/WinPopupCreatedLevels.h"

#include "game/Global/Global.h"
#include "game/Global/UIHandler.h"
#include "game/UI/Layout.h"
#include "game/UI/UIButtons.h"

namespace kv {

namespace {

// Home, Restart and Edit evenly along the bottom row.
constexpr LayoutElement LAYOUT[] = {
    {"Content/PopUp/PopUpDialog/Restart",
     {0.0f, 0.0f, 0.0f, 0.0f},
     {245.0f, 600.0f, 355.0f, 710.0f}},
    {"Content/PopUp/PopUpDialog/Edit", {0.0f, 0.0f, 0.0f, 0.0f}, {430.0f, 600.0f, 540.0f, 710.0f}},
};

}  // namespace

WinPopupCreatedLevels::WinPopupCreatedLevels(std::string name) : WinPopup(std::move(name)) {
    // Shown long after the level started: the show animation is its entrance.
    slides_in = false;
    Control* panel = dialog();
    // There is no next level after a created one.
    if (Node* next = panel->find_child("NextLevel")) {
        panel->remove_child(next);
    }
    UIButtons::on_press(
        *UIButtons::add_icon(*panel, "Edit", "ui/edit", 110.0f), *this,
        [this] {
            UIHandler* ui = UIHandler::of(*this);
            if (ui) {
                ui->run_editor_window(level_id);
            }
        },
        true);
    Layout::apply(*this, LAYOUT);
}

void WinPopupCreatedLevels::play_show_animation() {
    if (Global* global = Global::of(*this)) {
        global->game_state.add_to_balance(coins_for_win(stars_number, new_picked_up_stars));
        global->game_state.save_game_state();
    }
    WinPopup::play_show_animation();
}

void WinPopupCreatedLevels::on_restart() {
    if (UIHandler* ui = UIHandler::of(*this)) {
        ui->replay_current_level();
    }
}

}  // namespace kv
