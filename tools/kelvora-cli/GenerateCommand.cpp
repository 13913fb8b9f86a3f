// kelvora-cli generate: makes a proven level from a seed and writes it with its hint.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

#include "Command.h"
#include "LevelTable.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/FileSystem.h"
#include "game/Levels/LevelGenerator.h"

namespace kv::cli {
namespace {

// Zero threads stands for one per core, and an empty path means that the document is not written.
struct GenerateArgs {
    std::uint64_t seed = 0;
    int difficulty = 4;
    int threads = 0;
    std::string level_out;
    std::string hint_out;
};

// An empty path counts as success, so run_generate can call this for both outputs without asking
// which were requested.
bool write(const std::string& path, const std::string& text, const char* what) {
    if (path.empty() || AtomicFile::replace(FileSystem::local(), path, text)) {
        return true;
    }
    std::fprintf(stderr, "error: cannot write the %s \"%s\"\n", what, path.c_str());
    exit_code() = EXIT_BAD_INPUT;
    return false;
}

void run_generate(const GenerateArgs& args) {
    // hardware_concurrency may return 0 when the count is unknown; max then gives one thread.
    const int threads = args.threads > 0
                            ? args.threads
                            : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    // The steady clock never goes back, so a change of the system time cannot distort the
    // duration.
    const auto began = std::chrono::steady_clock::now();
    LevelGenerator generator(args.seed, args.difficulty, threads);
    // All the work happens in the condition: step is called until it returns true, and only then
    // is the result read.
    while (!generator.step()) {
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    const std::optional<GeneratedLevel>& level = generator.result();
    // The generator can finish without a level. Nothing has been written by then, so the error and
    // the exit code are all that remains.
    if (!level) {
        std::fprintf(stderr, "error: seed %llu: no level passed within %d candidates\n",
                     static_cast<unsigned long long>(args.seed), LevelGenerator::MAX_ATTEMPTS);
        exit_code() = EXIT_BAD_INPUT;
        return;
    }
    const LevelLint& lint = level->lint;
    // The drag and wait come from the hint, so the line shows the launch that --hint-out records.
    // An absent three-star area is given as 0.0. The seconds are measured, so this field varies
    // between runs of one seed.
    const Json line = {{"seed", args.seed},
                       {"difficulty", args.difficulty},
                       {"attempts", level->attempts},
                       {"candidates", generator.candidates()},
                       {"mechanics", LevelTable::mechanics(level->document)},
                       {"stars", level->solved.stars},
                       {"drag", Json::array({level->hint.drag.x, level->hint.drag.y})},
                       {"wait_ticks", level->hint.wait_ticks},
                       {"win_share", lint.win_share},
                       {"three_star_share", lint.three_star_share},
                       {"three_star_area", lint.three_star_area.value_or(0.0)},
                       {"straight_win_share", lint.straight_win_share},
                       {"needed", lint.needed},
                       {"seconds", seconds}};
    // Has to precede the writes, because write sets the bad-input code when it fails.
    exit_code() = EXIT_OK;
    // The order matters: if the level cannot be written the hint is not tried, and the line is
    // printed only when both calls succeed, so output on stdout means the requested files are in
    // place.
    if (write(args.level_out, level->text, "level") &&
        write(args.hint_out, level->hint.to_text(), "hint")) {
        std::printf("%s\n", line.dump().c_str());
    }
}

// args is shared with the callback because parsing fills its fields long after this function has
// returned.
const CommandRegistration registration([](CLI::App& app) {
    auto args = std::make_shared<GenerateArgs>();
    CLI::App* cmd = app.add_subcommand(
        "generate", "Make a level from a seed, prove it with the solver and record its hint");
    cmd->add_option("--seed", args->seed, "The seed: the same seed gives the same level")
        ->required();
    cmd->add_option("--difficulty", args->difficulty, "1 (Monday's) to 7 (Sunday's)")
        ->check(CLI::Range(LevelGenerator::MIN_DIFFICULTY, LevelGenerator::MAX_DIFFICULTY));
    cmd->add_option("--level-out", args->level_out, "Write the level document here");
    cmd->add_option("--hint-out", args->hint_out, "Write its hint document here");
    // A typed 0 is refused by the range, so 0 in args means that the option was not given.
    cmd->add_option("--threads", args->threads, "Worker processes (default: one per core)")
        ->check(CLI::Range(1, 256));
    cmd->callback([args] { run_generate(*args); });
});

}  // namespace
}  // namespace kv::cli
