#pragma once

#include <string>

#include "game/UI/TopBar/HUD.h"

namespace kv {

/// "UI/TopBar/HUDPlayerLevels", the HUD of a created level: its tray never offers the
/// hint, its pause button opens the created-level pause popup, and "BackToEditor" goes
/// back to the editor on `level_id` (written by the created-level runtime). It shows no
/// "Level %s" caption: that number belongs to the built-in levels.
class HUDPlayerLevels : public HUD {
  public:
    explicit HUDPlayerLevels(std::string name = "HUD");

    std::string level_id;

    /// The owned items without "bulb" (a copy: the store is untouched).
    Json get_owned_special_items() const override;

  protected:
    void on_pause_pressed() override;
};

}  // namespace kv
