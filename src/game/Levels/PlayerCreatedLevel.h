#pragma once

#include <memory>
#include <string>

#include "game/Levels/Level.h"

namespace kv {

struct LevelDocument;

/// The root of a level the player built ("Levels/PlayerCreatedLevel"): a Level
/// that keeps no progress. Its HUD ("UI/HUD", a HUDPlayerLevels) leads back to
/// the editor, the back request opens the created-level pause popup, and a win
/// shows its own win popup ("UI/WinWindow", a WinPopupCreatedLevels), which pays
/// coins like any win and leads back to the editor.
class PlayerCreatedLevel : public Level {
  public:
    PlayerCreatedLevel();

    /// The created level's id (set by the editor before it plays the level); "" for a
    /// level from outside.
    std::string level_id;
    /// A level from outside the save (a level file, a shared picture, the web's
    /// ?level=): its document, which the way to the editor imports.
    std::shared_ptr<const LevelDocument> source;
    std::shared_ptr<const LevelDocument> document_from_outside() const override { return source; }

    void win(double used_force, double force_multiplier_x1000) override;
    void _ready() override;

  protected:
    void show_pause() override;
};

}  // namespace kv
