#pragma once

#include "game/UI/Popup.h"

namespace kv {

/// The pause popup of a created level ("UI/PausePopup/PausePopupPlayerLevels"):
/// Resume, Restart, back to the editor on this level (`level_id`), and Home.
class PlayerCreatedLevelPause : public Popup {
  public:
    PlayerCreatedLevelPause();

    bool on_back_request() override;
    void _ready() override;

  private:
    void resume_level();
};

}  // namespace kv
