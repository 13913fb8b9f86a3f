#pragma once

#include <string>

#include "game/Global/Popup.h"

namespace kv {

/// "UI/ThereIsNoMoreLevels", shown by the game flow after the last level of the game:
/// "OK" (and the back request) emits `resume(true)` once; the flow then shows the win
/// popup without its next-level button and frees this popup.
class ThereIsNoMoreLevels : public Popup {
  public:
    explicit ThereIsNoMoreLevels(std::string name = "ThereIsNoMoreLevels");

    bool on_back_request() override;

  private:
    void confirm();
    bool answered_ = false;
};

}  // namespace kv
