#pragma once

#include <cstdint>
#include <string>

#include "game/UI/Popup.h"

namespace kv {

/// What UIHandler hands the win popups ("UI/WinPopup/WinPopup" and the created-level
/// win window): the won group and level, whether the next-level button is on, and the
/// stars. `stars_number` is set after the popup entered its level's "UI" node, then
/// `play_show_animation` runs (it pauses the game and pays the coins).
class WinPopupBase : public Popup {
  public:
    using Popup::Popup;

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
