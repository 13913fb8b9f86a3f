#pragma once

#include <string>

#include "game/Global/Popup.h"

namespace kv {

class Control;

/// "UI/PausePopup/PausePopup", the pause of a built-in level (UIHandler pauses the game
/// and puts it in the level's "UI" layer; it works while paused). Buttons, each acting
/// on its first press only: "Continue" (closes it and un-pauses), "Restart", "Home",
/// "Levels", "Left" and "Right" (the previous and next level, disabled when there is
/// none). The back request works as "Continue". "AnimationPlayer" holds "show".
class PausePopup : public Popup {
  public:
    explicit PausePopup(std::string name = "PausePopup");

    bool on_back_request() override;
    void _ready() override;

  protected:
    /// The panel the buttons sit on.
    Control* dialog() const;
    void on_continue();
    void on_restart();
    void on_home();

  private:
    bool closed_ = false;
};

}  // namespace kv
