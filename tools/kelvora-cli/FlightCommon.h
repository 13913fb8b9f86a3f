#pragma once

#include <optional>
#include <string>

#include "engine/core/Vec2.h"
#include "game/Levels/Level.h"

namespace kv::cli {

/// The parts every flight subcommand reads from its options, checked.
struct FlightInput {
    Level::Factory level;
    Vec2 drag;
    std::string craft;
};

/// Parses "DX,DY" into a finite vector; nullopt for anything else.
std::optional<Vec2> parse_drag(const std::string& text);

/// Loads the level document, the drag and the craft; on failure writes one
/// line to stderr and returns nullopt.
std::optional<FlightInput> read_flight_input(const std::string& level_file, const std::string& drag,
                                             const std::string& craft);

}  // namespace kv::cli
