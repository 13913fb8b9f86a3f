// kelvora-cli lint: measures levels as a puzzle designer would try them and holds
// them to the shipped levels' thresholds, one JSON line per level.
#include <cstdio>
#include <filesystem>
#include <thread>

#include "Command.h"
#include "FlightCommon.h"
#include "LevelTable.h"
#include "game/Documents/LevelDocumentReader.h"
#include "game/Levels/LevelLinter.h"

namespace kv::cli {
namespace {

namespace fs = std::filesystem;

// A thread count of 0 means the option was not given, since the command line accepts only 1 to
// 256; run_lint then picks the count.
struct LintArgs {
    std::string level;
    std::string hint;
    bool fine = false;
    int threads = 0;
    std::string craft = "Default";
};

/// One level to lint: its key, document and hint (when one is found).
struct Linted {
    // "<group>-<level>" for a built-in level, which is also its hint's file name, or just the
    // file's stem for a lone document.
    std::string key;
    std::string file;
    LevelDocument document;
    std::optional<HintDocument> hint;
};

/// The hint `file`, or nullopt with one line on stderr.
std::optional<HintDocument> read_hint_file(const std::string& file, bool& ok) {
    HintDocumentResult read = HintDocument::load_file(file);
    if (!read.ok()) {
        std::fprintf(stderr, "error: %s: %s\n", file.c_str(), read.error.c_str());
        // Only ever set to false here, so a caller starts it at true and can pass the same flag
        // through several reads.
        ok = false;
        return std::nullopt;
    }
    return std::move(read.document);
}

/// The built-in levels of `dir` with their hints (DIR/hints/<group>-<level>.json).
bool read_built_in(const std::string& dir, std::vector<Linted>& out) {
    // A level that fails to read is reported and left out, and the scan goes on, so one run names
    // every broken file. The result is then false even though out holds the good levels.
    bool ok = true;
    for (const LevelTable::Entry& entry : LevelTable::built_in_levels(dir)) {
        LevelDocumentResult doc = LevelDocumentReader::load_file(entry.file);
        if (!doc.ok()) {
            fail_level(entry.file, doc.error);
            ok = false;
            continue;
        }
        const std::string key = entry.group + "-" + entry.level;
        const fs::path hint = fs::path(dir) / "hints" / (key + ".json");
        std::error_code ec;
        // A level without a hint file is fine and gets nullopt. A hint that exists but does not
        // read makes the whole call return false, though its level is still added.
        out.push_back({key, entry.file, std::move(*doc.document),
                       fs::exists(hint, ec) ? read_hint_file(hint.string(), ok) : std::nullopt});
    }
    return ok;
}

// A folder lints all its levels. A single file lints one, but loads the whole set around it when
// it belongs to one, so that its nearest level and its place in the order can be worked out.
void run_lint(const LintArgs& args) {
    std::error_code ec;
    std::vector<Linted> levels;
    // The level to lint, or every one: a built-in level is compared with its siblings.
    std::optional<std::size_t> only;
    if (fs::is_directory(args.level, ec)) {
        // One hint cannot belong to every level of a folder, so the pair is refused before
        // anything is read.
        if (!args.hint.empty()) {
            std::fprintf(stderr, "error: --hint goes with one level, not a folder\n");
            exit_code() = EXIT_BAD_INPUT;
            return;
        }
        if (!read_built_in(args.level, levels)) {
            exit_code() = EXIT_BAD_INPUT;
            return;
        }
        if (levels.empty()) {
            std::fprintf(stderr, "error: %s: no levels (<group>/<level>.json) found\n",
                         args.level.c_str());
            exit_code() = EXIT_BAD_INPUT;
            return;
        }
    } else {
        LevelDocumentResult doc = LevelDocumentReader::load_file(args.level);
        if (!doc.ok()) {
            fail_level(args.level, doc.error);
            return;
        }
        // Made absolute first, because a bare "7.json" has no parent folders to climb.
        const fs::path file = fs::absolute(args.level, ec);
        // Two folders up from the file: levels/2/7.json gives levels, the folder that holds the
        // groups.
        const fs::path root = file.parent_path().parent_path();
        std::vector<Linted> siblings;
        // If any sibling or its hint fails to read, only stays unset and the level is linted
        // alone.
        if (read_built_in(root.string(), siblings)) {
            for (std::size_t i = 0; i < siblings.size(); ++i) {
                // Compares the files on disk, not the text of the paths, so a relative path or a
                // link still finds its sibling.
                if (fs::equivalent(siblings[i].file, file, ec)) {
                    only = i;
                }
            }
        }
        if (only) {
            levels = std::move(siblings);
            levels[*only].document = std::move(*doc.document);
        } else {
            levels.push_back({file.stem().string(), args.level, std::move(*doc.document), {}});
            only = 0;
        }
        // A hint named on the command line replaces the one found in the hints folder.
        if (!args.hint.empty()) {
            bool ok = true;
            levels[*only].hint = read_hint_file(args.hint, ok);
            if (!ok) {
                exit_code() = EXIT_BAD_INPUT;
                return;
            }
        }
    }
    // Both lists run parallel to levels: index i must mean the same level in all three, because
    // find_nearest is given i along with them.
    std::vector<LevelDocument> documents;
    std::vector<std::string> keys;
    for (const Linted& l : levels) {
        documents.push_back(l.document);
        keys.push_back(l.key);
    }
    LevelLinter::Options options;
    options.grid = args.fine ? LintGrid::fine() : LintGrid::coarse();
    // hardware_concurrency may return 0 when the count is unknown, so at least one is used.
    options.threads = args.threads > 0
                          ? args.threads
                          : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    options.craft = args.craft;
    bool all_linted = true;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        // Siblings are not linted themselves, but they stay in documents for the comparison.
        if (only && i != *only) {
            continue;
        }
        std::string error;
        std::optional<LevelLint> lint =
            LevelLinter::lint(levels[i].key, levels[i].document, levels[i].hint, options, error);
        if (!lint) {
            fail_level(levels[i].file, error);
            all_linted = false;
            continue;
        }
        LevelLinter::find_nearest(*lint, i, documents, keys);
        // A lone document outside the built-in folders plays after the first levels.
        LevelLinter::judge(*lint, levels.size() > 1
                                      ? static_cast<std::int64_t>(i)
                                      : LevelLintThresholds::shipped().straight_shot_levels);
        std::printf("%s\n", lint->to_json().dump().c_str());
        // Sends each line out as soon as its level is done, even when stdout is a pipe; a run over
        // many levels can be long.
        std::fflush(stdout);
    }
    // A level that could not be linted does not stop the others, but it does fail the run.
    exit_code() = all_linted ? EXIT_OK : EXIT_BAD_INPUT;
}

// CLI11 keeps references to the fields of args, so the callback holds a shared pointer to keep
// them alive after this lambda returns.
const CommandRegistration registration([](CLI::App& app) {
    auto args = std::make_shared<LintArgs>();
    CLI::App* cmd = app.add_subcommand(
        "lint", "Measure levels as a designer would try them, one JSON line per level");
    cmd->add_option("--level", args->level,
                    "A level document, or a folder of built-in levels (<group>/<level>.json)")
        ->required();
    cmd->add_option("--hint", args->hint,
                    "The level's hint (default: a built-in level's hints/<group>-<level>.json)");
    cmd->add_flag("--fine", args->fine, "Sample twice as finely on every axis (slow)");
    cmd->add_option("--threads", args->threads, "Worker processes (default: every core)")
        ->check(CLI::Range(1, 256));
    cmd->add_option("--craft", args->craft, "The player's spacecraft (Default, 1 to 5)");
    cmd->callback([args] { run_lint(*args); });
});

}  // namespace
}  // namespace kv::cli
