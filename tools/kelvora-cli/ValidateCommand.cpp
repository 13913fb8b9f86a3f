// kelvora-cli validate: checks level documents and builds each, as the game would.
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "Command.h"
#include "game/GameTemplates.h"
#include "game/Utils/LevelBuilder.h"
#include "game/Utils/LevelDocumentReader.h"

namespace kv::cli {
namespace {

std::size_t count_items(const std::vector<ItemRecord>& items) {
    std::size_t n = items.size();
    for (const ItemRecord& item : items) {
        n += count_items(item.children);
    }
    return n;
}

/// One document: a JSON line on stdout when it is playable, else one line on stderr.
bool validate_one(const std::string& file) {
    LevelDocumentResult read = LevelDocumentReader::load_file(file);
    if (!read.ok()) {
        std::fprintf(stderr, "error: %s: %s\n", file.c_str(), read.error.c_str());
        return false;
    }
    LevelBuildResult built = LevelBuilder::build(*read.document);
    if (!built.ok()) {
        std::fprintf(stderr, "error: %s: %s\n", file.c_str(), built.error.c_str());
        return false;
    }
    std::vector<std::string> warnings = read.warnings;
    warnings.insert(warnings.end(), built.warnings.begin(), built.warnings.end());
    nlohmann::ordered_json out;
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
    auto files = std::make_shared<std::vector<std::string>>();
    CLI::App* cmd = app.add_subcommand(
        "validate", "Check level documents: one JSON line each on stdout, problems on stderr");
    cmd->add_option("files", *files, "Level documents (JSON)")->required();
    cmd->callback([files] {
        register_game_templates();
        bool all_good = true;
        for (const std::string& file : *files) {
            all_good = validate_one(file) && all_good;
        }
        exit_code() = all_good ? EXIT_OK : EXIT_BAD_INPUT;
    });
});

}  // namespace
}  // namespace kv::cli
