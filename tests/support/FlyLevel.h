#pragma once

#include "game/Levels/FlightRunner.h"

namespace kv::test {

/// One whole flight of a fresh level from `level` with `options`; a flight the
/// runner cannot make fails the calling test and gives what the runner returned.
FlightResult fly_level(const Level::Factory& level, const FlightOptions& options);

}  // namespace kv::test
