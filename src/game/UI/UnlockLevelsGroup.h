#pragma once

#include <string>

#include "engine/io/Json.h"
#include "game/Global/Popup.h"

namespace kv {

/// "UI/UnlockLevelsGroup", shown by the game flow when a win unlocked `group_key` (the
/// flow has unlocked it, paid its "unlock_prize" with the win's save and paused the game).
/// Its detached "Balance" counts up to the balance with the coins of "MoneyAnim" (prize / 20 coins
/// of 20 each) that the "unlock" animation releases. "GoThere" (the group's picture) opens level
/// selection on the group and emits `resume(false)`; "Close" (and the back request) emits
/// `resume(true)`.
class UnlockLevelsGroup : public Popup {
  public:
    static constexpr double COIN_VALUE = 20.0;

    explicit UnlockLevelsGroup(std::string name = "UnlockLevelsGroup");

    /// The group's catalog record (read on entering).
    Json levels_group;

    /// Called by "unlock": plays the coin path.
    void add_money_anim();

    bool on_back_request() override;
    void _ready() override;

  private:
    void close();
    bool answered_ = false;
};

}  // namespace kv
