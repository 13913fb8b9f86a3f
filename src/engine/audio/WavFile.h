#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/audio/SampleBuffer.h"

namespace kv {

/// 16-bit PCM mono WAVE data: how the build stores the synthesised sounds in the asset
/// folder, so the game reads them instead of making them at every start.
class WavFile {
  public:
    /// The file's bytes for `buffer`: samples clamped to -1..1 and rounded to 16 bits.
    static std::string encode(const SampleBuffer& buffer);
    /// The sound in `bytes`, or nothing with `error` set when they are not 16-bit PCM mono
    /// WAVE data (or are cut short).
    static std::optional<SampleBuffer> decode(std::string_view bytes, std::string& error);
};

}  // namespace kv
