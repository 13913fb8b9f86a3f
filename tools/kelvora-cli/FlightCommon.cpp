#include "FlightCommon.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "Command.h"
#include "engine/core/Log.h"
#include "engine/scene/Templates.h"
#include "game/GameTemplates.h"
#include "game/Utils/LevelBuilder.h"
#include "game/Utils/LevelDocumentReader.h"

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

void add_flight_options(CLI::App& cmd, FlightArgs& args) {
    CLI::Option* level = cmd.add_option("--level", args.level, "Level document (JSON or PNG)");
    CLI::Option* id = cmd.add_option("--level-id", args.level_id,
                                     "A created level of the save file in --data-dir");
    level->excludes(id);
    add_save_source_options(cmd, args.save, false);
    cmd.get_option("--data-dir")->needs(id);
    id->needs(cmd.get_option("--data-dir"));
    cmd.add_option("--drag", args.drag, "Drag vector from the craft, \"DX,DY\"")->required();
    cmd.add_option("--craft", args.craft,
                   "The player's spacecraft (Default, 1 to 5); a level's forced_player wins");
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

std::optional<FlightInput> read_flight_input(const FlightArgs& args) {
    if (args.level.empty() && args.level_id.empty()) {
        std::fprintf(stderr, "error: give --level FILE or --level-id ID --data-dir DIR\n");
        exit_code() = EXIT_BAD_INPUT;
        return std::nullopt;
    }
    register_game_templates();
    // Tools run silent: no sound device is opened, so players only keep time.
    const std::optional<Vec2> d = parse_drag(args.drag);
    if (!d) {
        std::fprintf(stderr, "error: --drag wants two finite numbers \"DX,DY\", got \"%s\"\n",
                     args.drag.c_str());
        exit_code() = EXIT_BAD_INPUT;
        return std::nullopt;
    }
    if (!Templates::has("Player/" + args.craft)) {
        std::fprintf(stderr, "error: unknown spacecraft \"%s\" (use Default or 1 to 5)\n",
                     args.craft.c_str());
        exit_code() = EXIT_BAD_INPUT;
        return std::nullopt;
    }
    LevelDocumentResult doc = load_level_source(args.level, args.level_id, args.save);
    if (!doc.ok()) {
        fail_level(level_label(args), doc.error);
        return std::nullopt;
    }
    // Build once now so a document that reads but cannot be built fails here, clearly.
    LevelBuildResult built = LevelBuilder::build(*doc.document);
    if (!built.ok()) {
        fail_level(level_label(args), built.error);
        return std::nullopt;
    }
    return FlightInput{LevelBuilder::make_factory(std::move(*doc.document)), *d, args.craft};
}

}  // namespace kv::cli
