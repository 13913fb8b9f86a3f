#pragma once

#include <CLI/CLI.hpp>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "SaveSource.h"
#include "engine/core/Vec2.h"
#include "game/Documents/HintDocument.h"
#include "game/Documents/LevelDocument.h"
#include "game/Levels/Level.h"

namespace kv::cli {

/// One launch asked for: the drag, and the release tick when a hint or a line of a
/// drags file names one (otherwise the command's own --wait-ticks holds).
struct FlightLaunch {
    Vec2 drag;
    std::optional<std::int64_t> wait_ticks;
};

/// The parts every flight subcommand reads from its options, checked.
struct FlightInput {
    Level::Factory level;
    /// In the order asked for; at least one.
    std::vector<FlightLaunch> launches;
    std::string craft;
};

/// Parses "DX,DY" into a finite vector; nullopt for anything else.
std::optional<Vec2> parse_drag(const std::string& text);

/// The options every flight subcommand takes, as typed.
struct FlightArgs {
    std::string level;
    /// A created level of a save file instead of a document: its id and the save.
    std::string level_id;
    SaveSource save;
    std::vector<std::string> drags;
    std::string craft = "Default";
    std::string hint;
    /// JSON lines, one launch each: {"drag": [DX, DY], "wait_ticks": N} or {"hint": FILE}.
    std::string drags_file;
};

/// Adds --level (or --level-id with the save options), --drag and --craft to
/// `cmd`; with `many` also --hint FILE, which stands in for --drag, a repeated
/// --drag and --drags FILE, each drag one more launch.
void add_flight_options(CLI::App& cmd, FlightArgs& args, bool many = false);

/// What messages call the level: the document's file, or the created level in its save.
std::string level_label(const FlightArgs& args);

/// Loads the level (from its document or from the save), the launches (drags, hint, drags
/// file) and the craft; on failure writes one line to stderr, sets the bad-input exit code
/// and returns nullopt.
std::optional<FlightInput> read_flight_input(const FlightArgs& args);

/// Reads the level a tool was pointed at: the document `file`, or the created
/// level `level_id` of the save when `level_id` is not empty.
LevelDocumentResult load_level_source(const std::string& file, const std::string& level_id,
                                      const SaveSource& save);

/// A level document that reads and builds, and the template made from it.
struct LoadedLevel {
    LevelDocument document;
    Level::Factory factory;
};

/// Loads and builds the level document at `file` (registering the game's
/// templates first) for the player's spacecraft `craft`; on failure writes one
/// line to stderr, sets the bad-input exit code and returns nullopt.
std::optional<LoadedLevel> read_level(const std::string& file, const std::string& craft);

/// Writes "error: LEVEL_FILE: MESSAGE" to stderr and sets the bad-input exit code.
void fail_level(const std::string& level_file, const std::string& message);

}  // namespace kv::cli
