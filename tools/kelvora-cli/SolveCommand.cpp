// kelvora-cli solve: searches a level for a win with the most stars; with
// --table, solves every built-in level and writes the levels table.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "Command.h"
#include "FlightCommon.h"
#include "LevelTable.h"
#include "engine/io/AtomicFile.h"
#include "game/Documents/LevelDocumentReader.h"
#include "game/Levels/FlightRunner.h"
#include "game/Levels/LevelSolver.h"

namespace kv::cli {
namespace {

// Serves both modes: level with write_hint (a path) for one level, table with write_hints (a
// switch) for a whole folder. The option rules in the registration keep the two sets apart.
struct SolveArgs {
    std::string level;
    std::string table;
    std::int64_t stars = 1;
    double seconds = 0.0;
    int threads = 0;
    std::string craft = "Default";
    std::string write_hint;
    bool write_hints = false;
    // Up to three numbers, for directions, forces and release ticks; empty leaves the solver's own
    // values in place.
    std::vector<int> grid;
};

// Printed alone by run_solve, and merged behind the group and level by run_table. Whether the
// search ran to its end is not part of it; run_solve tells that on stderr.
Json to_json(const SolveResult& r) {
    return {{"outcome", r.solved ? "win" : "none"},
            {"stars", r.stars},
            {"drag", Json::array({r.launch.drag.x, r.launch.drag.y})},
            {"wait_ticks", r.launch.wait_ticks},
            {"used_force", r.used_force},
            {"win_share", r.win_share},
            {"three_star_share", r.three_star_share},
            {"evaluated", r.evaluated}};
}

/// Replays the found launch with the hint drawing kept and writes it; false with a message.
bool write_hint(const Level::Factory& level, const SolveArgs& args, const SolveResult& found,
                const std::string& path) {
    // The hint comes out of a flight made with capture_hint set, so the launch is flown once more
    // with the same drag, wait and craft as the solver found it.
    FlightRunner runner(level);
    FlightOptions flight;
    flight.drag = found.launch.drag;
    flight.wait_ticks = found.launch.wait_ticks;
    flight.craft = args.craft;
    flight.capture_hint = true;
    flight.keep_path = false;
    std::string error;
    const FlightResult replay = runner.fly(flight, error);
    // Checked before anything is written, so an old hint file stays as it was when the replay
    // fails. The last test also guards the use of replay.hint below.
    if (!error.empty() || replay.outcome != "win" || !replay.hint) {
        std::fprintf(stderr, "error: %s: the found launch did not win on replay\n", path.c_str());
        return false;
    }
    if (!AtomicFile::replace(FileSystem::local(), path, replay.hint->to_text())) {
        std::fprintf(stderr, "error: cannot write the hint \"%s\"\n", path.c_str());
        return false;
    }
    return true;
}

// 0 stands for an option that was not given; the fallback is at least 1, since
// hardware_concurrency may return 0.
int thread_count(const SolveArgs& args) {
    if (args.threads > 0) {
        return args.threads;
    }
    return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

SolveOptions solve_options(const SolveArgs& args) {
    SolveOptions options;
    options.min_stars = args.stars;
    options.threads = thread_count(args);
    options.seconds = args.seconds;
    // "--grid 72,10" gives 72 angles, 10 forces and 0 waits. The option accepts only 1 to 1000, so
    // a 0 here always marks a number that was left out.
    if (!args.grid.empty()) {
        options.angles = args.grid[0];
        options.forces = args.grid.size() > 1 ? args.grid[1] : 0;
        options.waits = args.grid.size() > 2 ? args.grid[2] : 0;
    }
    return options;
}

// Finding no win is a valid answer and exits with EXIT_OK; it becomes an error only when a hint
// was asked for, as there is then nothing to write.
void run_solve(const SolveArgs& args) {
    const std::optional<LoadedLevel> loaded = read_level(args.level, args.craft);
    if (!loaded) {
        return;
    }
    LevelSolver solver(loaded->factory, args.craft);
    const SolveResult result = solver.solve(solve_options(args));
    std::printf("%s\n", to_json(result).dump().c_str());
    // Goes to stderr so that stdout stays a single JSON line.
    if (!result.complete) {
        std::fprintf(stderr, "note: the time cap stopped the search before it was done\n");
    }
    // Set before the hint step, which may still turn it into a failure.
    exit_code() = EXIT_OK;
    if (!args.write_hint.empty()) {
        if (!result.solved) {
            std::fprintf(stderr, "error: no solution: no hint written\n");
            exit_code() = EXIT_BAD_INPUT;
        } else if (!write_hint(loaded->factory, args, result, args.write_hint)) {
            exit_code() = EXIT_BAD_INPUT;
        }
    }
}

/// The linter's figures of level `i` around its hint file (coarse grid), judged at its
/// place in the order of play; nullopt when it cannot be linted.
std::optional<LevelLint> lint_row(const SolveArgs& args, std::size_t i,
                                  const std::vector<LevelDocument>& documents,
                                  const std::vector<std::string>& keys, const std::string& hint) {
    // The outcome of the read is not tested here, so a level without a hint file still goes on to
    // the linter.
    HintDocumentResult read = HintDocument::load_file(hint);
    LevelLinter::Options options;
    options.threads = thread_count(args);
    options.craft = args.craft;
    std::string error;
    std::optional<LevelLint> lint =
        LevelLinter::lint(keys[i], documents[i], std::move(read.document), options, error);
    // Only a warning: the row keeps its solver figures, shows dashes in the linter's columns, and
    // the exit code is not touched.
    if (!lint) {
        std::fprintf(stderr, "warning: %s: not linted: %s\n", keys[i].c_str(), error.c_str());
        return std::nullopt;
    }
    LevelLinter::find_nearest(*lint, i, documents, keys);
    LevelLinter::judge(*lint, static_cast<std::int64_t>(i));
    return lint;
}

// Reads all the levels, then solves, prints and lints them one by one, and writes the table once
// at the end. A failure on one level is remembered in all_good and does not stop the rest.
void run_table(const SolveArgs& args) {
    namespace fs = std::filesystem;
    const std::vector<LevelTable::Entry> entries = LevelTable::built_in_levels(args.table);
    if (entries.empty()) {
        std::fprintf(stderr, "error: %s: no built-in levels (<group>/<level>.json) found\n",
                     args.table.c_str());
        exit_code() = EXIT_BAD_INPUT;
        return;
    }
    // Every document first: the linter compares each level's layout with the others.
    std::vector<std::optional<LoadedLevel>> loaded;
    std::vector<LevelDocument> documents;
    std::vector<std::string> keys;
    bool all_good = true;
    for (const LevelTable::Entry& entry : entries) {
        loaded.push_back(read_level(entry.file, args.craft));
        all_good = all_good && loaded.back().has_value();
        // An unreadable level leaves an empty document in its place, so that index i means the
        // same level in all the lists. Dropping it would shift every later level's place in the
        // order of play, which lint_row judges by.
        documents.push_back(loaded.back() ? loaded.back()->document : LevelDocument{});
        keys.push_back(entry.group + "-" + entry.level);
    }
    std::vector<LevelTable::Row> rows;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const LevelTable::Entry& entry = entries[i];
        // Already counted in all_good by the loop above; it gets neither a JSON line nor a row.
        if (!loaded[i]) {
            continue;
        }
        LevelSolver solver(loaded[i]->factory, args.craft);
        const SolveResult result = solver.solve(solve_options(args));
        Json line = {{"group", entry.group}, {"level", entry.level}};
        // Adds the solver's keys to the group and level; the names do not overlap, so nothing is
        // overwritten.
        line.update(to_json(result));
        std::printf("%s\n", line.dump().c_str());
        // Each level can take long to solve, so its line is sent out at once.
        std::fflush(stdout);
        const std::string hint = (fs::path(args.table) / "hints" / (keys[i] + ".json")).string();
        // Comes before lint_row, which reads the same path: the row is then measured around the
        // hint just written. Without a solution an existing hint file is left alone, and the run
        // ends as failed.
        if (args.write_hints) {
            if (!result.solved || !write_hint(loaded[i]->factory, args, result, hint)) {
                std::fprintf(stderr, "error: %s: no hint written\n", entry.file.c_str());
                all_good = false;
            }
        }
        rows.push_back(LevelTable::row(entry, loaded[i]->document, result,
                                       lint_row(args, i, documents, keys, hint)));
    }
    const std::string readme = (fs::path(args.table) / "README.md").string();
    std::string error;
    // Written even when some levels failed, with the rows of those that could be read.
    if (!LevelTable::write_into(readme, LevelTable::markdown(rows), error)) {
        std::fprintf(stderr, "error: %s: %s\n", readme.c_str(), error.c_str());
        all_good = false;
    }
    exit_code() = all_good ? EXIT_OK : EXIT_BAD_INPUT;
}

// The shared pointer in the callback keeps args alive, since CLI11 stores references to its fields
// until the command line is parsed.
const CommandRegistration registration([](CLI::App& app) {
    auto args = std::make_shared<SolveArgs>();
    CLI::App* cmd = app.add_subcommand(
        "solve", "Search a level for a win with the most stars, flying the real flight code");
    CLI::Option* level = cmd->add_option("--level", args->level, "Level document (JSON)");
    CLI::Option* table = cmd->add_option(
        "--table", args->table,
        "Solve every DIR/<group>/<level>.json and write the levels table into DIR/README.md");
    level->excludes(table);
    table->excludes(level);
    cmd->add_option("--stars", args->stars, "Stars a win needs to count as a solution")
        ->check(CLI::Range(1, 3));
    cmd->add_option("--seconds", args->seconds, "Stop the search after this many seconds")
        ->check(CLI::Range(0.0, 86400.0));
    cmd->add_option("--threads", args->threads, "Worker processes (default: every core)")
        ->check(CLI::Range(1, 256));
    cmd->add_option("--craft", args->craft, "The player's spacecraft (Default, 1 to 5)");
    cmd->add_option("--grid", args->grid,
                    "The coarse grid: directions, forces and release ticks (default by level)")
        ->delimiter(',')
        ->expected(1, 3)
        ->check(CLI::Range(1, 1000));
    cmd->add_option("--write-hint", args->write_hint, "Write the found launch as a hint document")
        ->excludes(table);
    // Needs --table because the hint paths are built from that folder and each level's key.
    cmd->add_flag("--write-hints", args->write_hints,
                  "With --table: write DIR/hints/<group>-<level>.json for every level")
        ->needs(table);
    // An empty text counts as an option not given, so the last branch also catches --level "".
    cmd->callback([args] {
        if (!args->table.empty()) {
            run_table(*args);
        } else if (!args->level.empty()) {
            run_solve(*args);
        } else {
            std::fprintf(stderr, "error: solve wants --level FILE or --table DIR\n");
            exit_code() = EXIT_BAD_INPUT;
        }
    });
});

}  // namespace
}  // namespace kv::cli
