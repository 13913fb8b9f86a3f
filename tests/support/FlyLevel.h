#pragma once

#include <string>

#include "game/Levels/FlightRunner.h"

namespace kv::test {

/// A level with the craft at (`x`, `y`) and `items` (JSON item records, comma-separated);
/// a document that does not read fails the calling test and gives an empty factory.
Level::Factory craft_level(const std::string& items, int x = 360, int y = 1100);

/// One whole flight of a fresh level from `level` with `options`; a flight the
/// runner cannot make fails the calling test and gives what the runner returned.
FlightResult fly_level(const Level::Factory& level, const FlightOptions& options);

}  // namespace kv::test
