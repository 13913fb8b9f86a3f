#pragma once

#include <string>

#include "engine/ui/Control.h"

namespace kv {

/// The HUD of a created level ("HUDPlayerLevels"): a button back to the editor
/// on this level and one that opens the pause popup.
class PlayerCreatedLevelHud : public Control {
  public:
    PlayerCreatedLevelHud();

    std::string level_id;

    void _ready() override;
};

}  // namespace kv
