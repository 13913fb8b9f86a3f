#include "FlightCommon.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "Command.h"
#include "engine/core/Log.h"
#include "engine/scene/Templates.h"
#include "game/Documents/LevelDocumentReader.h"
#include "game/GameTemplates.h"
#include "game/Levels/LevelBuilder.h"

namespace kv::cli {

namespace {

// A drag longer than this is far beyond any level's drag limit.
constexpr double MAX_DRAG = 100000.0;

std::optional<double> parse_number(std::string_view text) {
    while (!text.empty() && text.front() == ' ') {
        text.remove_prefix(1);
    }
    while (!text.empty() && text.back() == ' ') {
        text.remove_suffix(1);
    }
    double value = 0.0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value) ||
        std::fabs(value) > MAX_DRAG) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

std::optional<Vec2> parse_drag(const std::string& text) {
    const std::size_t comma = text.find(',');
    if (comma == std::string::npos) {
        return std::nullopt;
    }
    const auto x = parse_number(std::string_view(text).substr(0, comma));
    const auto y = parse_number(std::string_view(text).substr(comma + 1));
    if (!x || !y) {
        return std::nullopt;
    }
    return Vec2{*x, *y};
}

void add_flight_options(CLI::App& cmd, FlightArgs& args, bool hint_option) {
    CLI::Option* level = cmd.add_option("--level", args.level, "Level document (JSON or PNG)");
    CLI::Option* id = cmd.add_option("--level-id", args.level_id,
                                     "A created level of the save file in --data-dir");
    level->excludes(id);
    add_save_source_options(cmd, args.save, false);
    cmd.get_option("--data-dir")->needs(id);
    id->needs(cmd.get_option("--data-dir"));
    CLI::Option* drag =
        cmd.add_option("--drag", args.drag, "Drag vector from the craft, \"DX,DY\"");
    cmd.add_option("--craft", args.craft,
                   "The player's spacecraft (Default, 1 to 5); a level's forced_player wins");
    if (!hint_option) {
        drag->required();
        return;
    }
    CLI::Option* hint =
        cmd.add_option("--hint", args.hint, "Hint document whose launch (drag and wait) to replay");
    hint->excludes(drag);
    drag->excludes(hint);
}

void fail_level(const std::string& level_file, const std::string& message) {
    std::fprintf(stderr, "error: %s: %s\n", level_file.c_str(), message.c_str());
    exit_code() = EXIT_BAD_INPUT;
}

std::string level_label(const FlightArgs& args) {
    return args.level_id.empty() ? args.level : created_level_label(args.save, args.level_id);
}

LevelDocumentResult load_level_source(const std::string& file, const std::string& level_id,
                                      const SaveSource& save) {
    if (!level_id.empty()) {
        return load_created_level(save, level_id);
    }
    return LevelDocumentReader::load_file(file);
}

namespace {

/// Refuses an unknown spacecraft with one line; true when `craft` exists.
bool known_craft(const std::string& craft) {
    if (Templates::has("Player/" + craft)) {
        return true;
    }
    std::fprintf(stderr, "error: unknown spacecraft \"%s\" (use Default or 1 to 5)\n",
                 craft.c_str());
    exit_code() = EXIT_BAD_INPUT;
    return false;
}

/// Builds a read document once, so one that reads but cannot be built fails here, clearly.
/// The flight runs as the game would play it; what the document lacks is said once each.
bool builds(const LevelDocumentResult& doc, const std::string& label) {
    LevelBuildResult built = LevelBuilder::build(*doc.document);
    if (!built.ok()) {
        fail_level(label, built.error);
        return false;
    }
    std::vector<std::string> warnings = doc.warnings;
    warnings.insert(warnings.end(), built.warnings.begin(), built.warnings.end());
    for (const std::string& warning : warnings) {
        std::fprintf(stderr, "warning: %s: %s\n", label.c_str(), warning.c_str());
    }
    return true;
}

}  // namespace

std::optional<LoadedLevel> read_level(const std::string& file, const std::string& craft) {
    register_game_templates();
    if (!known_craft(craft)) {
        return std::nullopt;
    }
    LevelDocumentResult doc = LevelDocumentReader::load_file(file);
    if (!doc.ok()) {
        fail_level(file, doc.error);
        return std::nullopt;
    }
    if (!builds(doc, file)) {
        return std::nullopt;
    }
    LevelDocument document = *doc.document;
    return LoadedLevel{std::move(document), LevelBuilder::make_factory(std::move(*doc.document))};
}

std::optional<FlightInput> read_flight_input(const FlightArgs& args) {
    if (args.level.empty() && args.level_id.empty()) {
        std::fprintf(stderr, "error: give --level FILE or --level-id ID --data-dir DIR\n");
        exit_code() = EXIT_BAD_INPUT;
        return std::nullopt;
    }
    if (args.drag.empty() && args.hint.empty()) {
        std::fprintf(stderr, "error: give the launch with --drag \"DX,DY\" or --hint FILE\n");
        exit_code() = EXIT_BAD_INPUT;
        return std::nullopt;
    }
    register_game_templates();
    // Tools run silent: no sound device is opened, so players only keep time.
    std::optional<HintDocument> hint;
    if (!args.hint.empty()) {
        HintDocumentResult read = HintDocument::load_file(args.hint);
        if (!read.ok()) {
            std::fprintf(stderr, "error: %s: %s\n", args.hint.c_str(), read.error.c_str());
            exit_code() = EXIT_BAD_INPUT;
            return std::nullopt;
        }
        hint = std::move(read.document);
    }
    const std::optional<Vec2> d = hint ? std::optional<Vec2>(hint->drag) : parse_drag(args.drag);
    if (!d) {
        std::fprintf(stderr, "error: --drag wants two finite numbers \"DX,DY\", got \"%s\"\n",
                     args.drag.c_str());
        exit_code() = EXIT_BAD_INPUT;
        return std::nullopt;
    }
    if (!known_craft(args.craft)) {
        return std::nullopt;
    }
    LevelDocumentResult doc = load_level_source(args.level, args.level_id, args.save);
    if (!doc.ok()) {
        fail_level(level_label(args), doc.error);
        return std::nullopt;
    }
    if (!builds(doc, level_label(args))) {
        return std::nullopt;
    }
    return FlightInput{LevelBuilder::make_factory(std::move(*doc.document)), *d, args.craft,
                       std::move(hint)};
}

}  // namespace kv::cli
