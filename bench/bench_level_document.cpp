// Reading, validating and building level documents, and orbit ticks.
#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <string>

#include "engine/render/Assets.h"
#include "engine/scene/SceneTree.h"
#include "game/Documents/LevelDocumentReader.h"
#include "game/GameTemplates.h"
#include "game/Levels/LevelBuilder.h"

namespace {

std::string sample_text() {
    std::ifstream in(kv::Assets::path("levels/sample.json"));
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void BM_ReadSampleDocument(benchmark::State& state) {
    const std::string text = sample_text();
    for (auto _ : state) {
        kv::LevelDocumentResult r = kv::LevelDocumentReader::parse(text);
        benchmark::DoNotOptimize(r.document);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ReadSampleDocument);

void BM_BuildSampleLevel(benchmark::State& state) {
    kv::register_game_templates();
    const kv::LevelDocumentResult read = kv::LevelDocumentReader::parse(sample_text());
    if (!read.ok()) {
        // Without the build's asset folder there is no sample to build.
        state.SkipWithError(read.error.c_str());
        return;
    }
    const kv::LevelDocument& doc = *read.document;
    for (auto _ : state) {
        kv::LevelBuildResult built = kv::LevelBuilder::build(doc);
        benchmark::DoNotOptimize(built.level);
    }
}
BENCHMARK(BM_BuildSampleLevel);

/// One physics tick of the sample level (two systems, three orbiters, the craft waiting).
void BM_SampleLevelPhysicsTick(benchmark::State& state) {
    kv::register_game_templates();
    kv::LevelBuildResult built = kv::LevelBuilder::build_from_text(sample_text());
    if (!built.ok()) {
        state.SkipWithError(built.error.c_str());
        return;
    }
    kv::SceneTree tree;
    tree.get_root()->add_child(std::move(built.level));
    tree.step(1.0 / 60.0);
    for (auto _ : state) {
        tree.step(1.0 / 60.0);
    }
}
BENCHMARK(BM_SampleLevelPhysicsTick);

}  // namespace
