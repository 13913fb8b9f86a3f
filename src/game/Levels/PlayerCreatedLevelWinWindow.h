#pragma once

#include <string>

#include "game/UI/WinPopupBase.h"

namespace kv {

/// A created level's win window ("UI/WinWindow"): the stars of the launch and
/// the buttons Edit (back to the editor on this level) and Replay. It keeps
/// no progress and pays no coins; it pauses the game while it shows.
class PlayerCreatedLevelWinWindow : public WinPopupBase {
  public:
    PlayerCreatedLevelWinWindow();

    std::string level_id;

    void play_show_animation() override;
};

}  // namespace kv
