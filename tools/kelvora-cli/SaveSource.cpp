/*
 * Opens the game's save file for the command-line tool and fetches created levels from it. The
 * options fill a SaveSource, which open_save_state turns into a store that has read nothing yet;
 * load_created_level then reads it and looks up one level. A failure comes back as text in the
 * result, so the caller decides how to report it.
 */
#include "SaveSource.h"

#include "engine/core/Log.h"
#include "engine/platform/DeviceId.h"
#include "game/Save/GameState.h"

namespace kv::cli {

void add_save_source_options(CLI::App& cmd, SaveSource& source, bool data_dir_required) {
    CLI::Option* dir =
        cmd.add_option("--data-dir", source.data_dir, "User-data folder holding snapshot.save")
            // "" would mean the platform's own folder, which only the game may choose.
            ->check(CLI::Validator(
                [](const std::string& value) {
                    // A CLI11 validator accepts a value by returning an empty string; any other
                    // text is the error shown.
                    return value.empty() ? std::string("needs a non-empty folder") : "";
                },
                "DIR"));
    if (data_dir_required) {
        dir->required();
    }
    cmd.add_flag("--encrypted", source.encrypted, "Use the release builds' encrypted file");
    cmd.add_option("--device-id", source.device_id,
                   "Device id of the encrypted file's password (default: this machine's)");
}

std::string created_level_label(const SaveSource& source, const std::string& id) {
    return "created level \"" + id + "\" in " + source.data_dir;
}

std::unique_ptr<GameState> open_save_state(const SaveSource& source) {
    SaveOptions options;
    options.data_dir = source.data_dir;
    options.mode = source.encrypted ? SaveFileMode::Encrypted : SaveFileMode::Plain;
    // The id is looked up only when the store asks for it. The lambda holds its own copy, so it
    // does not depend on source staying alive.
    options.device_id = [id = source.device_id] { return id.empty() ? machine_device_id() : id; };
    return std::make_unique<GameState>(std::move(options));
}

LevelDocumentResult load_created_level(const SaveSource& source, const std::string& id) {
    LevelDocumentResult result;
    std::unique_ptr<GameState> state = open_save_state(source);
    // The tool's own message below says it all; the store's log lines would repeat it.
    set_log_level(LogLevel::Error);
    // Logging is quietened for this one call and set to Info before any of the returns below.
    const bool read = state->read_game_state();
    set_log_level(LogLevel::Info);
    if (!read) {
        result.error = state->save_file_was_unreadable()
                           ? state->save_file_path() +
                                 " cannot be used (damaged, or written by another device or "
                                 "kind of build)"
                           : "no save file " + state->save_file_path();
        return result;
    }
    const Json* record = state->get_level(id);
    if (record == nullptr) {
        result.error =
            "the save file " + state->save_file_path() + " has no created level \"" + id + "\"";
        return result;
    }
    // Gives the same result type as reading a file, so validate_one can treat both alike.
    return LevelDocumentReader::from_json(*record);
}

}  // namespace kv::cli
