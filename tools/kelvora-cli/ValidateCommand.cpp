// kelvora-cli validate: checks level documents and builds each, as the game
// would; documents in a folder named "hints" are checked as hint documents.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "Command.h"
#include "SaveSource.h"
#include "engine/io/Json.h"
#include "game/Documents/HintDocument.h"
#include "game/Documents/LevelDocumentReader.h"
#include "game/GameTemplates.h"
#include "game/Levels/LevelBuilder.h"

namespace kv::cli {
namespace {

// Counts nested items too: two items, one of them holding three children, start at 2 and add 3 and
// 0, giving 5.
std::size_t count_items(const std::vector<ItemRecord>& items) {
    std::size_t n = items.size();
    for (const ItemRecord& item : items) {
        n += count_items(item.children);
    }
    return n;
}

// Files and level ids can be given in the same run; save matters only for the ids.
struct ValidateArgs {
    std::vector<std::string> files;
    std::vector<std::string> level_ids;
    SaveSource save;
};

// Looks at the direct parent only: hints/1-2.json is a hint, while hints/1/2.json and a bare
// 1-2.json are taken as levels.
bool is_hint_file(const std::string& file) {
    return std::filesystem::path(file).parent_path().filename() == "hints";
}

/// One hint document: a JSON line on stdout when it reads, else one line on stderr.
bool validate_hint(const std::string& file) {
    // The hint is checked by itself; the level it belongs to is not loaded.
    HintDocumentResult read = HintDocument::load_file(file);
    if (!read.ok()) {
        std::fprintf(stderr, "error: %s: %s\n", file.c_str(), read.error.c_str());
        return false;
    }
    Json out;
    out["file"] = file;
    out["valid"] = true;
    out["hint"] = true;
    out["line_points"] = read.document->line.size();
    out["markers"] = read.document->markers.size();
    std::printf("%s\n", out.dump().c_str());
    return true;
}

/// One document: a JSON line on stdout when it is playable, else one line on stderr.
/// `file` names it in both (a document's path, or the created level in its save).
bool validate_one(const std::string& file, const LevelDocumentResult& read) {
    // Must come before the build, which uses the document that only a successful read provides.
    if (!read.ok()) {
        std::fprintf(stderr, "error: %s: %s\n", file.c_str(), read.error.c_str());
        return false;
    }
    LevelBuildResult built = LevelBuilder::build(*read.document);
    if (!built.ok()) {
        std::fprintf(stderr, "error: %s: %s\n", file.c_str(), built.error.c_str());
        return false;
    }
    // Warnings from reading come first, then those from building. They are listed in the output
    // but do not make the level invalid.
    std::vector<std::string> warnings = read.warnings;
    warnings.insert(warnings.end(), built.warnings.begin(), built.warnings.end());
    Json out;
    out["file"] = file;
    out["valid"] = true;
    out["created_level"] = read.document->is_created_level();
    out["items"] = count_items(read.document->items);
    out["all_is_well"] = read.document->all_is_well;
    out["warnings"] = warnings;
    std::printf("%s\n", out.dump().c_str());
    return true;
}

const CommandRegistration registration([](CLI::App& app) {
    auto args = std::make_shared<ValidateArgs>();
    CLI::App* cmd = app.add_subcommand(
        "validate",
        "Check level documents (hint documents in a folder named hints): one JSON line each on "
        "stdout, problems on stderr");
    cmd->add_option("files", args->files,
                    "Level documents (JSON, or a shared level's PNG) or hint documents");
    CLI::Option* ids = cmd->add_option("--level-id", args->level_ids,
                                       "Created levels of the save file in --data-dir");
    // The folder is not required here, since plain files can be checked without any save.
    add_save_source_options(*cmd, args->save, false);
    // Each of the two options demands the other. This has to follow the call above, because
    // get_option throws for an option that has not been added yet.
    cmd->get_option("--data-dir")->needs(ids);
    ids->needs(cmd->get_option("--data-dir"));
    cmd->callback([args] {
        if (args->files.empty() && args->level_ids.empty()) {
            std::fprintf(stderr, "error: give level documents or --level-id ID --data-dir DIR\n");
            exit_code() = EXIT_BAD_INPUT;
            return;
        }
        // Done once, ahead of the first LevelBuilder::build that the loops below lead to.
        register_game_templates();
        bool all_good = true;
        for (const std::string& file : args->files) {
            // The check stands to the left of && so that it runs for every file. With all_good
            // first, one bad document would short-circuit the rest and they would go unreported.
            all_good =
                (is_hint_file(file) ? validate_hint(file)
                                    : validate_one(file, LevelDocumentReader::load_file(file))) &&
                all_good;
        }
        // Opens and reads the save afresh for each id, so a missing save is reported once per id.
        for (const std::string& id : args->level_ids) {
            all_good = validate_one(created_level_label(args->save, id),
                                    load_created_level(args->save, id)) &&
                       all_good;
        }
        exit_code() = all_good ? EXIT_OK : EXIT_BAD_INPUT;
    });
});

}  // namespace
}  // namespace kv::cli
