#include "engine/audio/SoundLibrary.h"

#include "engine/audio/SoundSynth.h"
#include "engine/core/Log.h"

namespace kv {

SoundLibrary& SoundLibrary::get() {
    static SoundLibrary lib;
    return lib;
}

void SoundLibrary::preload() {
    for (const std::string& name : SoundSynth::names()) {
        find(name);
    }
}

const SampleBuffer* SoundLibrary::find(const std::string& name) {
    if (auto it = sounds_.find(name); it != sounds_.end()) {
        return &it->second.buffer;
    }
    SampleBuffer made = SoundSynth::render(name);
    if (made.empty()) {
        log_once(LogLevel::Warning, "sound:" + name,
                 fmt::format("no sound named \"{}\"; the player stays silent", name));
        return nullptr;
    }
    Entry& e = sounds_[name];
    e.buffer = std::move(made);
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
