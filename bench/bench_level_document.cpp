// Reading, validating and building level documents, and orbit ticks.
#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <string>

#include "engine/io/Json.h"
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

/// A save's worth of empty objects under one key, the text that was quadratic to parse:
/// `{"junk":[{},{},...]}` of the given size in MiB. Linear, 8 MiB takes eight times 1 MiB.
void BM_ParseManyEmptyObjects(benchmark::State& state) {
    const std::size_t bytes = static_cast<std::size_t>(state.range(0)) << 20;
    std::string text = R"({"junk":[{})";
    while (text.size() + 5 < bytes) {
        text += ",{}";
    }
    text += "]}";
    kv::JsonLimits limits;
    limits.max_bytes = bytes;
    limits.max_values = bytes;  // every value allowed: this measures the parser
    for (auto _ : state) {
        kv::JsonError error;
        auto value = kv::parse_json(text, limits, error);
        benchmark::DoNotOptimize(value);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseManyEmptyObjects)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond);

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
