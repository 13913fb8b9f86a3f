#pragma once

#include <CLI/CLI.hpp>
#include <memory>
#include <string>

#include "game/Documents/LevelDocumentReader.h"

namespace kv {
class GameState;
}

namespace kv::cli {

/// Where the game's save file lives and how it is read, as the game reads it.
struct SaveSource {
    std::string data_dir;
    bool encrypted = false;
    std::string device_id;  ///< empty: this machine's
};

/// Adds --data-dir (required when `data_dir_required`), --encrypted and --device-id.
void add_save_source_options(CLI::App& cmd, SaveSource& source, bool data_dir_required);

/// How messages name a created level: `created level "ID" in DIR`.
std::string created_level_label(const SaveSource& source, const std::string& id);

/// A store over the save file of `source`, not read yet.
std::unique_ptr<GameState> open_save_state(const SaveSource& source);

/// The created level `id` of the save file of `source`, read and checked as
/// a level document; an error naming the file when the save is missing or
/// unusable, or has no level of that id.
LevelDocumentResult load_created_level(const SaveSource& source, const std::string& id);

}  // namespace kv::cli
