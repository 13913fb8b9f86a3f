#pragma once

#include <string>

#include "engine/core/Clock.h"
#include "game/Documents/HintDocument.h"
#include "game/Levels/Level.h"

namespace kv {

/// The level of the day: a generated level that plays like a built-in one (stars,
/// coins, the hint item) but keeps its own record (DailyRecord): a win stores the
/// day's best stars and the streak, saves, and shows the win popup without a next
/// level. The hint item shows the hint that was made with the level, the HUD names it
/// "Daily", and a shared win picture carries the level's document.
class DailyLevel : public Level {
  public:
    DailyLevel();

    /// The local date whose level this is.
    DateTime date;
    /// The level's recorded solution.
    HintDocument hint;
    /// The level's document, for the shared win picture.
    Json document;

    void win(double used_force, double force_multiplier_x1000) override;
    void show_hint() override;
    bool in_level_sequence() const override { return false; }
    const Json* shared_document() const override { return &document; }
    void _ready() override;
};

}  // namespace kv
