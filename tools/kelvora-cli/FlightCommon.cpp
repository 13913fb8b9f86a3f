/*
 * Turns the options of the flight subcommands into checked input: a level factory, a list of
 * launches and a spacecraft name. read_flight_input runs the steps in order, launches first, then
 * the craft, then the level, and stops at the first that fails. The step that fails writes its
 * error to stderr and sets the shared exit code, so callers only have to return when they get an
 * empty result. Game templates must be registered before the craft is looked up or a level is
 * built. read_level is the shorter path for tools that need a level but no launches.
 */
#include "FlightCommon.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>

#include "Command.h"
#include "engine/core/Log.h"
#include "engine/io/Json.h"
#include "engine/scene/Templates.h"
#include "game/Documents/LevelDocumentReader.h"
#include "game/GameTemplates.h"
#include "game/Levels/LevelBuilder.h"

namespace kv::cli {

namespace {

// A drag longer than this is far beyond any level's drag limit.
constexpr double MAX_DRAG = 100000.0;

// Trims spaces only, then wants the whole rest to be one number. " 12 " gives 12, while "12px"
// stops at the p and is refused, as is an empty text.
std::optional<double> parse_number(std::string_view text) {
    while (!text.empty() && text.front() == ' ') {
        text.remove_prefix(1);
    }
    while (!text.empty() && text.back() == ' ') {
        text.remove_suffix(1);
    }
    double value = 0.0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars also accepts "inf" and "nan", so finiteness needs its own test. The end check
    // refuses trailing characters.
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value) ||
        std::fabs(value) > MAX_DRAG) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

std::optional<Vec2> parse_drag(const std::string& text) {
    // Splits at the first comma only. "0,100" gives x 0 and y 100; for "1,2,3" the second part is
    // "2,3", which parse_number refuses at its comma.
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

// The options are bound to the fields of args by reference and filled during parsing, so args must
// outlive the app's parse.
void add_flight_options(CLI::App& cmd, FlightArgs& args, bool many) {
    CLI::Option* level = cmd.add_option("--level", args.level, "Level document (JSON or PNG)");
    CLI::Option* id = cmd.add_option("--level-id", args.level_id,
                                     "A created level of the save file in --data-dir");
    level->excludes(id);
    add_save_source_options(cmd, args.save, false);
    // The two options need each other: an id means nothing without a save directory, and the
    // directory is of no use without an id. This must follow add_save_source_options, since
    // get_option throws for a name that is not yet added.
    cmd.get_option("--data-dir")->needs(id);
    id->needs(cmd.get_option("--data-dir"));
    CLI::Option* drag = cmd.add_option("--drag", args.drags,
                                       many ? "Drag vector from the craft, \"DX,DY\" (repeat it "
                                              "for more launches)"
                                            : "Drag vector from the craft, \"DX,DY\"");
    cmd.add_option("--craft", args.craft,
                   "The player's spacecraft (Default, 1 to 5); a level's forced_player wins");
    if (!many) {
        // With a single launch the drag is mandatory, and a second --drag is a parse error instead
        // of silently replacing the first.
        drag->required()->expected(1)->multi_option_policy(CLI::MultiOptionPolicy::Throw);
        return;
    }
    CLI::Option* hint =
        cmd.add_option("--hint", args.hint, "Hint document whose launch (drag and wait) to replay");
    CLI::Option* file =
        cmd.add_option("--drags", args.drags_file,
                       "JSON lines, one launch each: {\"drag\": [DX, DY], \"wait_ticks\": N} or "
                       "{\"hint\": FILE} (- for standard input)");
    // A hint carries its own drag and wait, so it stands alone. --drag and --drags may be
    // combined; the typed drags then fly first.
    hint->excludes(drag)->excludes(file);
    drag->excludes(hint);
    file->excludes(hint);
}

// Only reports: it does not end the program, so the caller still has to return.
void fail_level(const std::string& level_file, const std::string& message) {
    std::fprintf(stderr, "error: %s: %s\n", level_file.c_str(), message.c_str());
    exit_code() = EXIT_BAD_INPUT;
}

std::string level_label(const FlightArgs& args) {
    // The id takes precedence over the file here just as in load_level_source, so messages name
    // the source that was really read.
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
    // Looks the name up among the registered templates, so register_game_templates must have run
    // before; both callers see to that.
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
    // The built level is dropped at the end of this function. Only its error or warnings matter
    // here, and the document stays untouched for the factory made later.
    LevelBuildResult built = LevelBuilder::build(*doc.document);
    if (!built.ok()) {
        fail_level(label, built.error);
        return false;
    }
    // Warnings from reading come first, then those from building. They do not change the exit
    // code, and a level that fails to build prints its error alone.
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
    // The copy has to be made before the next line moves the original into the factory, because
    // the caller gets both.
    LevelDocument document = *doc.document;
    return LoadedLevel{std::move(document), LevelBuilder::make_factory(std::move(*doc.document))};
}

namespace {

std::optional<HintDocument> read_hint(const std::string& file, const std::string& where) {
    HintDocumentResult read = HintDocument::load_file(file);
    if (!read.ok()) {
        std::fprintf(stderr, "error: %s: %s\n", where.c_str(), read.error.c_str());
        exit_code() = EXIT_BAD_INPUT;
        return std::nullopt;
    }
    return std::move(read.document);
}

/// One line of a drags file; nullopt (with `error`) when it is not a launch.
std::optional<FlightLaunch> parse_launch_line(const std::string& line, std::string& error,
                                              std::string& hint_file) {
    // With exceptions turned off, malformed text gives a discarded value, which is not an object,
    // so broken JSON and a plain number end in the same error.
    const Json j = Json::parse(line, nullptr, false);
    if (!j.is_object()) {
        error = "not a JSON object";
        return std::nullopt;
    }
    // This form only hands the file name back through hint_file, with a placeholder launch.
    // read_drags_file then loads the hint and fills in the drag and wait.
    if (j.contains("hint")) {
        if (!j["hint"].is_string() || j.size() != 1) {
            error = "\"hint\" wants a file name, alone";
            return std::nullopt;
        }
        hint_file = j["hint"].get<std::string>();
        return FlightLaunch{};
    }
    const auto drag = j.find("drag");
    if (drag == j.end() || !drag->is_array() || drag->size() != 2 || !(*drag)[0].is_number() ||
        !(*drag)[1].is_number()) {
        error = "\"drag\" wants two numbers [DX, DY]";
        return std::nullopt;
    }
    const double dx = (*drag)[0].get<double>();
    const double dy = (*drag)[1].get<double>();
    // The same limit as for --drag, so a launch is accepted or refused alike whether typed or read
    // from a file.
    if (!std::isfinite(dx) || !std::isfinite(dy) || std::fabs(dx) > MAX_DRAG ||
        std::fabs(dy) > MAX_DRAG) {
        error = "the drag is out of range";
        return std::nullopt;
    }
    FlightLaunch launch{{dx, dy}, std::nullopt};
    if (const auto wait = j.find("wait_ticks"); wait != j.end()) {
        // The type is tested first because get would throw on a string. A fraction such as 2.5 is
        // refused, and so is 3.0, which JSON holds as a float.
        if (!wait->is_number_integer() || wait->get<std::int64_t>() < 0 ||
            wait->get<std::int64_t>() > HintDocument::MAX_WAIT_TICKS) {
            error = "\"wait_ticks\" wants a whole number from 0 to " +
                    std::to_string(HintDocument::MAX_WAIT_TICKS);
            return std::nullopt;
        }
        launch.wait_ticks = wait->get<std::int64_t>();
    }
    // Strict on purpose of the data: a misspelt "wait_tick" would otherwise be ignored and the
    // launch would fly with the command's wait.
    for (const auto& [key, value] : j.items()) {
        if (key != "drag" && key != "wait_ticks") {
            error = "unknown field \"" + key + "\"";
            return std::nullopt;
        }
    }
    return launch;
}

/// The launches of a drags file ("-": standard input), appended to `out`; false after
/// one line on stderr.
bool read_drags_file(const std::string& file, std::vector<FlightLaunch>& out) {
    std::ifstream stream;
    if (file != "-") {
        stream.open(file);
        if (!stream) {
            std::fprintf(stderr, "error: %s: cannot read the drags file\n", file.c_str());
            exit_code() = EXIT_BAD_INPUT;
            return false;
        }
    }
    // For "-" the file stream was never opened and is not used.
    std::istream& in = file == "-" ? std::cin : stream;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        // The carriage return is in the set so that blank lines of files with Windows line endings
        // are skipped as well.
        if (line.find_first_not_of(" \t\r") == std::string::npos) {
            continue;
        }
        std::string error;
        std::string hint_file;
        std::optional<FlightLaunch> launch = parse_launch_line(line, error, hint_file);
        if (launch && !hint_file.empty()) {
            // A bad hint is reported by read_hint under the hint's own name, so no second message
            // with the line number follows.
            const std::optional<HintDocument> hint = read_hint(hint_file, hint_file);
            if (!hint) {
                return false;
            }
            launch = FlightLaunch{hint->drag, hint->wait_ticks};
        }
        if (!launch) {
            std::fprintf(stderr, "error: %s:%d: %s\n", file.c_str(), number, error.c_str());
            exit_code() = EXIT_BAD_INPUT;
            return false;
        }
        // Launches read before a bad line stay in out, so the list must not be used after a false
        // return.
        out.push_back(*launch);
    }
    return true;
}

/// The launches asked for by --hint, --drag (each) and --drags; false after one line on stderr.
bool read_launches(const FlightArgs& args, std::vector<FlightLaunch>& out) {
    // The options keep --hint apart from the other two, so its launch is the whole list.
    if (!args.hint.empty()) {
        const std::optional<HintDocument> hint = read_hint(args.hint, args.hint);
        if (!hint) {
            return false;
        }
        out.push_back({hint->drag, hint->wait_ticks});
        return true;
    }
    for (const std::string& text : args.drags) {
        const std::optional<Vec2> d = parse_drag(text);
        if (!d) {
            std::fprintf(stderr, "error: --drag wants two finite numbers \"DX,DY\", got \"%s\"\n",
                         text.c_str());
            exit_code() = EXIT_BAD_INPUT;
            return false;
        }
        // No wait is stored, which leaves it to the command's own setting.
        out.push_back({*d, std::nullopt});
    }
    if (!args.drags_file.empty() && !read_drags_file(args.drags_file, out)) {
        return false;
    }
    // read_flight_input has already ruled out that all three sources are absent, so an empty list
    // can only come from a drags file with nothing but blank lines. That is why the message names
    // this file.
    if (out.empty()) {
        std::fprintf(stderr, "error: %s: no launches in the drags file\n", args.drags_file.c_str());
        exit_code() = EXIT_BAD_INPUT;
        return false;
    }
    return true;
}

}  // namespace

std::optional<FlightInput> read_flight_input(const FlightArgs& args) {
    if (args.level.empty() && args.level_id.empty()) {
        std::fprintf(stderr, "error: give --level FILE or --level-id ID --data-dir DIR\n");
        exit_code() = EXIT_BAD_INPUT;
        return std::nullopt;
    }
    // With many launches allowed, no single launch option is marked as required, so their absence
    // is caught here.
    if (args.drags.empty() && args.hint.empty() && args.drags_file.empty()) {
        std::fprintf(stderr, "error: give the launch with --drag \"DX,DY\" or --hint FILE\n");
        exit_code() = EXIT_BAD_INPUT;
        return std::nullopt;
    }
    // Must come before known_craft and before the level is built.
    register_game_templates();
    // Tools run silent: no sound device is opened, so players only keep time.
    std::vector<FlightLaunch> launches;
    if (!read_launches(args, launches)) {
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
    // builds took the document by const reference, so it is still whole and can be moved into the
    // factory.
    return FlightInput{LevelBuilder::make_factory(std::move(*doc.document)), std::move(launches),
                       args.craft};
}

}  // namespace kv::cli
