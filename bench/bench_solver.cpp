// Solving every built-in level, as `kelvora-cli solve --table` does, on two
// worker processes (the smallest CI machine). Target: all 75 in under 60 s.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "engine/render/Assets.h"
#include "game/Documents/LevelDocumentReader.h"
#include "game/GameTemplates.h"
#include "game/Levels/LevelBuilder.h"
#include "game/Levels/LevelSolver.h"

namespace {

void BM_SolveEveryBuiltInLevel(benchmark::State& state) {
    kv::register_game_templates();
    std::vector<kv::Level::Factory> levels;
    for (int group = 0; group < 3; ++group) {
        for (int level = 0; level < 25; ++level) {
            const std::string file = kv::Assets::path("levels/" + std::to_string(group) + "/" +
                                                      std::to_string(level) + ".json");
            kv::LevelDocumentResult read = kv::LevelDocumentReader::load_file(file);
            if (read.ok()) {
                levels.push_back(kv::LevelBuilder::make_factory(std::move(*read.document)));
            }
        }
    }
    if (levels.empty()) {
        state.SkipWithError("no built-in levels in the build's asset folder");
        return;
    }
    kv::SolveOptions options;
    options.threads = static_cast<int>(state.range(0));
    std::int64_t three_stars = 0;
    std::int64_t flights = 0;
    for (auto _ : state) {
        three_stars = 0;
        flights = 0;
        for (const kv::Level::Factory& level : levels) {
            const kv::SolveResult result = kv::LevelSolver(level).solve(options);
            three_stars += result.stars == 3 ? 1 : 0;
            flights += result.evaluated;
        }
    }
    state.counters["levels"] = static_cast<double>(levels.size());
    state.counters["three_stars"] = static_cast<double>(three_stars);
    state.counters["flights"] = static_cast<double>(flights);
}
BENCHMARK(BM_SolveEveryBuiltInLevel)
    ->Arg(2)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

}  // namespace
