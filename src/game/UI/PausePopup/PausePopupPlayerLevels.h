#pragma once

#include <string>

#include "game/UI/PausePopup/PausePopup.h"

namespace kv {

/// "UI/PausePopup/PausePopupPlayerLevels", the pause of a created level: "Continue",
/// "Restart" and "Home" as in PausePopup, and "Editor" back to the editor on `level_id`
/// (set by UIHandler). It has no previous, next or level-selection buttons.
class PausePopupPlayerLevels : public PausePopup {
  public:
    explicit PausePopupPlayerLevels(std::string name = "PausePopupPlayerLevels");
};

}  // namespace kv
