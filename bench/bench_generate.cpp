// Making the Daily level of four weeks of days, one at a time, on two worker
// processes as the game does (run it under `taskset -c 0,1` for a 2-core phone's
// share). Target: the slowest day ready in at most 2 s.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "game/GameTemplates.h"
#include "game/Levels/LevelGenerator.h"

namespace {

void BM_GenerateFourWeeksOfDailyLevels(benchmark::State& state) {
    kv::register_game_templates();
    const int threads = static_cast<int>(state.range(0));
    double slowest = 0.0;
    double total = 0.0;
    int made = 0;
    for (auto _ : state) {
        slowest = 0.0;
        total = 0.0;
        made = 0;
        // 4 to 31 January 2027: Monday to Sunday, four times.
        for (int day = 4; day <= 31; ++day) {
            const auto began = std::chrono::steady_clock::now();
            const auto level = kv::LevelGenerator::generate(20270100u + static_cast<unsigned>(day),
                                                            (day - 4) % 7 + 1, threads);
            const double seconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
            slowest = std::max(slowest, seconds);
            total += seconds;
            made += level ? 1 : 0;
        }
    }
    state.counters["days_made"] = made;
    state.counters["slowest_day_s"] = slowest;
    state.counters["mean_day_s"] = total / 28.0;
}
BENCHMARK(BM_GenerateFourWeeksOfDailyLevels)
    ->Arg(1)
    ->Arg(2)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

}  // namespace
