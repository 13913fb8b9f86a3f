// Solving and linting every built-in level, as `kelvora-cli solve --table` and
// `kelvora-cli lint --level assets/levels` do, on two worker processes (the smallest CI
// machine; `make bench` runs this program on two cores). Goals: all 75 solved in 10 s,
// and a lint pass well inside CI's time.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <optional>
#include <string>

#include "engine/render/Assets.h"
#include "game/Documents/LevelDocumentReader.h"
#include "game/GameTemplates.h"
#include "game/Levels/LevelBuilder.h"
#include "game/Levels/LevelLinter.h"
#include "game/Levels/LevelSolver.h"

namespace {

// One level with what the linter needs beside it. The hint is optional: a level whose hint gives
// no document is still solved and linted.
struct Shipped {
    std::string key;
    kv::LevelDocument document;
    std::optional<kv::HintDocument> hint;
};

// Tries 3 x 25 = 75 keys, from 0-0 to 2-24. Key 2-24 reads levels/2/24.json and
// levels/hints/2-24.json. Templates are registered here, so both benchmarks have them before any
// level is built.
std::vector<Shipped> shipped_levels() {
    kv::register_game_templates();
    std::vector<Shipped> levels;
    for (int group = 0; group < 3; ++group) {
        for (int level = 0; level < 25; ++level) {
            const std::string key = std::to_string(group) + "-" + std::to_string(level);
            const std::string file = kv::Assets::path("levels/" + std::to_string(group) + "/" +
                                                      std::to_string(level) + ".json");
            kv::LevelDocumentResult read = kv::LevelDocumentReader::load_file(file);
            // A file that can't be read is left out without a message, so the levels counter can
            // be below 75; the callers stop only when the list is empty.
            if (read.ok()) {
                kv::HintDocumentResult hint =
                    kv::HintDocument::load_file(kv::Assets::path("levels/hints/" + key + ".json"));
                levels.push_back({key, std::move(*read.document), std::move(hint.document)});
            }
        }
    }
    return levels;
}

// Documents are read before the loop, so only building and solving are timed. The argument becomes
// options.threads.
void BM_SolveEveryBuiltInLevel(benchmark::State& state) {
    const std::vector<Shipped> levels = shipped_levels();
    if (levels.empty()) {
        state.SkipWithError("no built-in levels in the build's asset folder");
        return;
    }
    kv::SolveOptions options;
    options.threads = static_cast<int>(state.range(0));
    std::int64_t three_stars = 0;
    std::int64_t flights = 0;
    for (auto _ : state) {
        // Both counts start again in each iteration, so they describe one pass however many are
        // run.
        three_stars = 0;
        flights = 0;
        for (const Shipped& level : levels) {
            // Each level gets its own factory and solver, so nothing is carried from one level to
            // the next through them. The evaluated counts add up to the flights counter.
            const kv::SolveResult result =
                kv::LevelSolver(kv::LevelBuilder::make_factory(level.document)).solve(options);
            three_stars += result.stars == 3 ? 1 : 0;
            flights += result.evaluated;
        }
    }
    state.counters["levels"] = static_cast<double>(levels.size());
    state.counters["three_stars"] = static_cast<double>(three_stars);
    state.counters["flights"] = static_cast<double>(flights);
    state.SetLabel("goal <= 10 s for 75 levels on 2 cores");
}
// One iteration is enough for a run of seconds. Real time is used because work done in worker
// processes does not show in this process's own CPU time.
BENCHMARK(BM_SolveEveryBuiltInLevel)
    ->Arg(2)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

// Set up like the solving benchmark, but with the linter's own options, of which only the thread
// count is changed.
void BM_LintEveryBuiltInLevel(benchmark::State& state) {
    const std::vector<Shipped> levels = shipped_levels();
    if (levels.empty()) {
        state.SkipWithError("no built-in levels in the build's asset folder");
        return;
    }
    kv::LevelLinter::Options options;
    options.threads = static_cast<int>(state.range(0));
    std::int64_t flights = 0;
    std::int64_t failing = 0;
    for (auto _ : state) {
        flights = 0;
        failing = 0;
        for (std::size_t i = 0; i < levels.size(); ++i) {
            std::string error;
            std::optional<kv::LevelLint> lint = kv::LevelLinter::lint(
                levels[i].key, levels[i].document, levels[i].hint, options, error);
            // A level without a lint result adds to neither count.
            if (lint) {
                // The index is the level's place in the list. With all 75 read it equals group *
                // 25 + level, so 1-3 is 28. The fails are read only after judge has had the lint.
                kv::LevelLinter::judge(*lint, static_cast<std::int64_t>(i));
                flights += lint->flights;
                failing += lint->fails.empty() ? 0 : 1;
            }
        }
    }
    state.counters["levels"] = static_cast<double>(levels.size());
    state.counters["flights"] = static_cast<double>(flights);
    state.counters["failing"] = static_cast<double>(failing);
    state.SetLabel("coarse grid; goal: well inside CI's 90 min on 2 cores");
}
BENCHMARK(BM_LintEveryBuiltInLevel)->Arg(2)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
