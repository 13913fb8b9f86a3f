#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/SampleBuffer.h"

namespace kv {

/// Makes the game's sounds from code: tones with envelopes and harmonics and
/// filtered noise, all from fixed seeds so every run sounds (and tests) the
/// same. Output is mono at 44100 Hz, peaks below 1.
///
/// Names: "click", "win", "coin", "shutter", "engine" (loops seamlessly: its
/// end runs into its start), "explosion".
class SoundSynth {
  public:
    static constexpr int SAMPLE_RATE = 44100;

    /// The sound called `name`; an empty buffer for an unknown name.
    static SampleBuffer render(std::string_view name);
    /// Every name `render` knows.
    static const std::vector<std::string>& names();

    static SampleBuffer click();
    static SampleBuffer win();
    static SampleBuffer coin();
    static SampleBuffer shutter();
    static SampleBuffer engine();
    static SampleBuffer explosion();
};

}  // namespace kv
