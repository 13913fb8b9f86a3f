/*
 * Builds the root of a created level by swapping the HUD under "UI" and adding the matching win
 * window, then hands both of them `level_id`. The HUD receives the id in _ready(), the win window
 * only when win() runs, so the id must be set before the level enters the tree.
 */
#include "game/Levels/PlayerCreatedLevel.h"

#include "engine/scene/Tween.h"
#include "game/Global/Global.h"
#include "game/Global/Popup.h"
#include "game/Global/UIHandler.h"
#include "game/UI/TopBar/HUDPlayerLevels.h"
#include "game/UI/WinPopup/WinPopupCreatedLevels.h"

namespace kv {

PlayerCreatedLevel::PlayerCreatedLevel() : Level("Level") {
    if (Node* ui = find_child("UI")) {
        // The created-level HUD takes the place of the built-in one.
        if (Node* built_in = ui->find_child("HUD")) {
            // Removed before the new HUD is added, so a lookup of "UI/HUD" cannot find the
            // built-in one.
            ui->remove_child(built_in);
        }
        ui->add_child(std::make_unique<HUDPlayerLevels>());
        ui->add_child(std::make_unique<WinPopupCreatedLevels>());
    }
}

void PlayerCreatedLevel::_ready() {
    Level::_ready();
    // Flights for searches take the HUD out.
    if (auto* hud = get_node_as<HUDPlayerLevels>("UI/HUD")) {
        hud->level_id = level_id;
    }
}

void PlayerCreatedLevel::win(double used_force, double force_multiplier_x1000) {
    if (Global* global = Global::of(*this)) {
        // Counted down before the ad attempt. The rating prompt is tried only when that attempt
        // returns false.
        --global->left_levels_to_show_ad;
        if (!global->try_to_show_interstisial()) {
            global->try_to_show_rate_us();
        }
    }
    // The multiplier is in thousandths: with a stretch limit of 400, a value of 1500 rates the
    // used force against 600.
    stars_number = Global::calculate_stars_number(
        used_force, max_stretching_distance * force_multiplier_x1000 / 1000.0);
    stars_earned(stars_number);
    auto* window = get_node_as<WinPopupCreatedLevels>("UI/WinWindow");
    if (window) {
        window->level_id = level_id;
        window->stars_number = stars_number;
    }
    if (Tween* tween = get_tween("WinTween")) {
        // The window is looked up again after the 0.7 s delay, because the pointer taken above may
        // no longer be valid by then.
        tween->interpolate_callback(this, 0.7, [this] {
            // A popup frees itself once it has closed.
            if (auto* w = get_node_as<WinPopupCreatedLevels>("UI/WinWindow")) {
                w->play_show_animation();
            }
            if (UIHandler* ui = UIHandler::of(*this)) {
                ui->play_win_sound();
            }
        });
        tween->start();
    }
}

void PlayerCreatedLevel::show_pause() {
    if (UIHandler* ui = UIHandler::of(*this)) {
        ui->show_pause_popup_for_user_levels(level_id);
    }
}

}  // namespace kv
