// kelvora-cli save show|touch: reads the save file exactly as the game does; `show` prints
// the merged record, `touch` saves it back through the game's own save. `touch` owns the
// data folder while it works, as the game does, so it never writes beside a running game.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>

#include "Command.h"
#include "SaveSource.h"
#include "engine/io/DataDirLock.h"
#include "game/Save/GameState.h"

namespace kv::cli {

namespace {

using SaveArgs = SaveSource;

enum class Found { Usable, Missing, Unusable };

Found read_state(GameState& state) {
    if (state.read_game_state()) {
        return Found::Usable;
    }
    return state.save_file_was_unreadable() ? Found::Unusable : Found::Missing;
}

void run_show(const SaveArgs& args) {
    auto state = open_save_state(args);
    const Found found = read_state(*state);
    const char* path = state->save_file_path().c_str();
    if (found == Found::Missing) {
        std::fprintf(stderr, "save: no %s; the game would start from the defaults\n", path);
    } else if (found == Found::Unusable) {
        std::fprintf(stderr, "save: %s cannot be used; the game would start from the defaults\n",
                     path);
    }
    std::cout << state->state().dump(2, ' ', false, Json::error_handler_t::replace) << "\n";
    exit_code() = found == Found::Unusable ? EXIT_BAD_INPUT : EXIT_OK;
}

void run_touch(const SaveArgs& args) {
    std::string busy;
    auto lock = DataDirLock::acquire(args.data_dir, DataDirLock::DEFAULT_WAIT, busy);
    if (!lock) {
        std::fprintf(stderr, "save: %s; nothing was written, try again once it has quit\n",
                     busy.c_str());
        exit_code() = 1;
        return;
    }
    if (!lock->held()) {
        // Without the lock a running game could be writing the same file at this moment.
        std::fprintf(stderr, "save: %s; nothing was written\n", lock->problem().c_str());
        exit_code() = 1;
        return;
    }
    auto state = open_save_state(args);
    const Found found = read_state(*state);
    const char* path = state->save_file_path().c_str();
    if (!state->save_game_state()) {
        std::fprintf(stderr, "save: could not write %s: %s\n", path, last_logged_error().c_str());
        exit_code() = 1;
        return;
    }
    if (found == Found::Unusable) {
        std::fprintf(stderr,
                     "save: %s cannot be used; it was kept as %s and the defaults written\n", path,
                     state->kept_aside_path().c_str());
    }
    exit_code() = found == Found::Unusable ? EXIT_BAD_INPUT : EXIT_OK;
}

void add_save_options(CLI::App& sub, SaveArgs& args) {
    add_save_source_options(sub, args, true);
}

CommandRegistration registration([](CLI::App& app) {
    auto args = std::make_shared<SaveArgs>();
    CLI::App* save = app.add_subcommand("save", "Read or rewrite the game's save file");
    save->require_subcommand(1);
    CLI::App* show = save->add_subcommand("show", "Print the merged state record as JSON");
    add_save_options(*show, *args);
    show->callback([args] { run_show(*args); });
    CLI::App* touch = save->add_subcommand("touch", "Read the save and write it back");
    add_save_options(*touch, *args);
    touch->callback([args] { run_touch(*args); });
});

}  // namespace

}  // namespace kv::cli
