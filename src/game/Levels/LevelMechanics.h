#pragma once

#include <string>
#include <vector>

#include "game/Documents/LevelDocument.h"

namespace kv {

/// The mechanics a level document holds, read from its items (members of orbiting
/// systems included), and the document with one of them taken out, so tools can
/// tell which of them a level's wins need.
class LevelMechanics {
  public:
    enum class Mechanic {
        PLANET,
        DEADLY_PLANET,
        BLACK_HOLE,
        ANTI_MATTER,
        BINARY_SYSTEM,
        TRIPLE_SYSTEM,
        STAR_GATE,
        ONE_WAY_GATE,
        TURNING_EXIT,
        STAR,
        POWER,
    };

    /// Every mechanic, in the order tables list them.
    static const std::vector<Mechanic>& all();
    /// "black hole", "turning exit", …
    static const char* name(Mechanic mechanic);
    /// The mechanics `document` holds, in the order of `all()`.
    static std::vector<Mechanic> present(const LevelDocument& document);
    /// `document` without the top-level items of `mechanic`. A gate goes with its
    /// exits and every other gate (entries and exits only work in pairs), so the
    /// three gate mechanics take out the same items; the start and the targets stay.
    static LevelDocument without(const LevelDocument& document, Mechanic mechanic);
};

}  // namespace kv
