#pragma once

#include <algorithm>
#include <cstdint>
#include <string>

#include "game/Global/Popup.h"

namespace kv {

/// What UIHandler hands the win popups ("UI/WinPopup/WinPopup" and the created-level
/// win window): the won group and level, whether the next-level button is on, and the
/// stars. `stars_number` is set after the popup entered its level's "UI" node, then
/// `play_show_animation` runs (it pauses the game and pays the coins).
class WinPopupBase : public Popup {
  public:
    using Popup::Popup;

    static constexpr int first_star_coins_amount = 5;
    static constexpr int second_star_coins_amount = 10;
    static constexpr int third_star_coins_amount = 15;
    /// Paid once for each star item a win carries beyond the level's best.
    static constexpr int star_item_coins_amount = 5;

    /// The coins a win pays: 5, 10 and 15 for the first, second and third star, and
    /// `star_item_coins_amount` for each star item carried beyond the level's best.
    static double coins_for_win(std::int64_t stars, int new_picked_up_stars) {
        constexpr int star_coins[] = {first_star_coins_amount, second_star_coins_amount,
                                      third_star_coins_amount};
        double coins = 0.0;
        for (int i = 0; i < 3; ++i) {
            if (stars >= i + 1) {
                coins += star_coins[i];
            }
        }
        return coins + star_item_coins_amount * std::max(0, new_picked_up_stars);
    }

    std::string winned_group;
    std::string winned_level;
    bool next_level_btn_active = true;
    std::int64_t stars_number = 0;
    /// Star items the craft carried to this win, and how many of them the level's record
    /// did not hold yet (each of those pays `star_item_coins_amount`).
    int picked_up_stars = 0;
    int new_picked_up_stars = 0;

    virtual void play_show_animation() {}
};

}  // namespace kv
