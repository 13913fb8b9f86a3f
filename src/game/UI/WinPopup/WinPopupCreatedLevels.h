#pragma once

#include <string>

#include "game/UI/WinPopup/WinPopup.h"

namespace kv {

/// "UI/WinPopup/WinPopupCreatedLevels", the win popup of a level built in the editor: the
/// part "UI/WinWindow" of a created level, hidden until its `play_show_animation`. A created
/// level's win keeps nothing but its coins, so the popup pays and saves them itself; it
/// shows the stars, doubles and shares as WinPopup does; "Edit" takes the next-level
/// button's place and opens the editor on `level_id`, and "Restart" replays the level
/// without touching the active built-in level.
class WinPopupCreatedLevels : public WinPopup {
  public:
    explicit WinPopupCreatedLevels(std::string name = "WinWindow");

    void play_show_animation() override;

  protected:
    void on_restart() override;
};

}  // namespace kv
