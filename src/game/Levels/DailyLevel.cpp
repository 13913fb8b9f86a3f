#include "game/Levels/DailyLevel.h"

#include "engine/scene/Tween.h"
#include "engine/ui/Label.h"
#include "game/Global/Global.h"
#include "game/Global/UIHandler.h"
#include "game/Save/DailyRecord.h"
#include "game/UI/WinPopup/WinPopup.h"

namespace kv {

DailyLevel::DailyLevel() : Level("Level") {}

void DailyLevel::_ready() {
    Level::_ready();
    // Flights for searches take the HUD out.
    if (auto* caption = get_node_as<Label>("UI/HUD/Level")) {
        caption->set_text("Daily");
    }
}

void DailyLevel::win(double used_force, double force_multiplier_x1000) {
    stars_number = Global::calculate_stars_number(
        used_force, max_stretching_distance * force_multiplier_x1000 / 1000.0);
    stars_earned(stars_number);
    const std::int64_t stars = stars_number;
    if (Global* global = Global::of(*this)) {
        DailyRecord(global->game_state).record_win(date, static_cast<int>(stars));
        // Paid and saved with the record, before the popup counts the coins in.
        global->game_state.add_to_balance(WinPopup::coins_for_win(stars, 0));
        global->game_state.save_game_state();
        // Paced like a created level's win: it is not a step of the built-in groups.
        --global->left_levels_to_show_ad;
        if (!global->try_to_show_interstisial()) {
            global->try_to_show_rate_us();
        }
    }
    if (Tween* tween = get_tween("WinTween")) {
        tween->interpolate_callback(this, 0.7, [this, stars] {
            UIHandler* ui = UIHandler::of(*this);
            if (ui && !is_queued_for_deletion() && ui->current_scene.get() == this) {
                // No group and level: Restart plays the day's level again, Next is off.
                ui->show_win_popup(stars, "", "", false);
            }
        });
        tween->start();
    }
}

void DailyLevel::show_hint() {
    add_hint(hint);
}

}  // namespace kv
