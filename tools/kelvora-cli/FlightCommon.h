#pragma once

#include <CLI/CLI.hpp>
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

/// The options every flight subcommand takes, as typed.
struct FlightArgs {
    std::string level;
    std::string drag;
    std::string craft = "Default";
};

/// Adds --level, --drag and --craft to `cmd`, read into `args`.
void add_flight_options(CLI::App& cmd, FlightArgs& args);

/// Loads the level document, the drag and the craft; on failure writes one
/// line to stderr, sets the bad-input exit code and returns nullopt.
std::optional<FlightInput> read_flight_input(const FlightArgs& args);

/// Writes "error: LEVEL_FILE: MESSAGE" to stderr and sets the bad-input exit code.
void fail_level(const std::string& level_file, const std::string& message);

}  // namespace kv::cli
