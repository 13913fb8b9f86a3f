// Making the built-in sounds, and reading them back from the build's sound files.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/audio/SoundSynth.h"

namespace {

void BM_SynthesiseSound(benchmark::State& state, const std::string& name) {
    for (auto _ : state) {
        kv::SampleBuffer b = kv::SoundSynth::render(name);
        benchmark::DoNotOptimize(b.samples.data());
    }
}

[[maybe_unused]] const bool registered = [] {
    for (const std::string& name : kv::SoundSynth::names()) {
        benchmark::RegisterBenchmark(("BM_SynthesiseSound/" + name).c_str(), BM_SynthesiseSound,
                                     name)
            ->Unit(benchmark::kMillisecond);
    }
    return true;
}();

}  // namespace
