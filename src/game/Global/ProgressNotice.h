#pragma once

#include <string>

#include "engine/ui/Control.h"

namespace kv {

/// "ProgressNotice": a strip across the top of the screen, above every screen and popup,
/// telling the player that this run keeps no progress (the game could not take its data
/// folder's lock, so it saves nothing rather than overwrite another program's save). It
/// takes no touches and goes after SHOWN_SECONDS; the game plays on underneath.
class ProgressNotice : public Control {
  public:
    static constexpr double SHOWN_SECONDS = 8.0;
    static constexpr const char* TEXT =
        "Progress cannot be saved in this run: the game's data folder cannot be locked. "
        "Play on; nothing will be kept.";

    ProgressNotice();

    void _ready() override;
};

}  // namespace kv
