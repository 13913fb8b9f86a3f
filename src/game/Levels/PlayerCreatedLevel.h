#pragma once

#include <string>

#include "game/Levels/Level.h"

namespace kv {

/// The root of a level the player built ("Levels/PlayerCreatedLevel"): a Level
/// that keeps no progress. Its HUD ("UI/HUD", a HUDPlayerLevels) leads back to
/// the editor, the back request opens the created-level pause popup, and a win
/// shows its own win popup ("UI/WinWindow", a WinPopupCreatedLevels), which pays
/// coins like any win and leads back to the editor.
class PlayerCreatedLevel : public Level {
  public:
    PlayerCreatedLevel();

    /// The created level's id (set by the editor before it plays the level).
    std::string level_id;

    void win(double used_force, double force_multiplier_x1000) override;
    void _ready() override;

  protected:
    void show_pause() override;
};

}  // namespace kv
