#pragma once

#include <cstdint>
#include <optional>

#include "engine/core/Vec2.h"
#include "game/Documents/HintDocument.h"

namespace kv {

class Level;

/// Turns a level at the moment of a release into a hint document.
class HintCapture {
  public:
    /// The drawing of `level` at the moment of a release with `drag` after
    /// `wait_ticks`: the aimer's drawn path placed at the craft, a black-hole
    /// placeholder for each massive orbiter of every moving system (not the
    /// centre), a swirl for every gate entry and a one-way swirl, turned as
    /// its picture, for every one-way gate. Nothing when the level has no aimer.
    static std::optional<HintDocument> capture(const Level& level, Vec2 drag,
                                               std::int64_t wait_ticks);
};

}  // namespace kv
