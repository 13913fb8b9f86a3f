#include "engine/audio/SoundLibrary.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <optional>

#include "engine/audio/SoundSynth.h"
#include "engine/audio/WavFile.h"
#include "engine/core/Log.h"
#include "engine/render/Assets.h"

namespace kv {

namespace {

/// The build's file of built-in sound `name`, or nothing (logged once) when there is none or
/// it cannot be read. A build may leave the files out on purpose (the web's, whose download
/// is smaller without them): a missing one is only noted, a damaged one is a warning.
std::optional<SampleBuffer> read_built(const std::string& name) {
    const std::string path = Assets::path(SoundLibrary::file_for(name));
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        log_once(LogLevel::Info, "sound-file:" + name,
                 fmt::format("sound file {}: there is none; the sound is made now", path));
        return std::nullopt;
    }
    std::string why;
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (std::optional<SampleBuffer> read = WavFile::decode(bytes, why)) {
        return read;
    }
    log_once(LogLevel::Warning, "sound-file:" + name,
             fmt::format("sound file {}: {}; the sound is made now instead", path, why));
    return std::nullopt;
}

}  // namespace

SoundLibrary& SoundLibrary::get() {
    static SoundLibrary lib;
    return lib;
}

std::string SoundLibrary::file_for(const std::string& name) {
    return "sounds/" + name + ".wav";
}

const SampleBuffer* SoundLibrary::find(const std::string& name) {
    if (auto it = sounds_.find(name); it != sounds_.end()) {
        return &it->second.buffer;
    }
    const auto& built_in = SoundSynth::names();
    if (std::find(built_in.begin(), built_in.end(), name) == built_in.end()) {
        log_once(LogLevel::Warning, "sound:" + name,
                 fmt::format("no sound named \"{}\"; the player stays silent", name));
        return nullptr;
    }
    std::optional<SampleBuffer> read = read_built(name);
    Entry& e = sounds_[name];
    e.buffer = read ? std::move(*read) : SoundSynth::render(name);
    return &e.buffer;
}

void SoundLibrary::add(const std::string& name, SampleBuffer buffer) {
    Entry& e = sounds_[name];
    e.buffer = std::move(buffer);
    ++e.revision;
}

unsigned SoundLibrary::revision(const std::string& name) const {
    auto it = sounds_.find(name);
    return it == sounds_.end() ? 0 : it->second.revision;
}

}  // namespace kv
