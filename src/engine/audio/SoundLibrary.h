#pragma once

#include <map>
#include <string>

#include "engine/audio/SampleBuffer.h"

namespace kv {

/// The process-wide set of sounds by name. The built-in ones (SoundSynth) were made once
/// by the build into the asset folder and are read on first use; one whose file is
/// missing or unreadable is synthesised on the spot instead (logged once). Others may be
/// registered by code.
class SoundLibrary {
  public:
    static SoundLibrary& get();

    /// The asset-relative file the build writes built-in sound `name` to.
    static std::string file_for(const std::string& name);

    /// The sound called `name`, or nullptr (logged once) when there is none.
    const SampleBuffer* find(const std::string& name);
    /// Adds or replaces a sound; players that play it afterwards use the new one.
    void add(const std::string& name, SampleBuffer buffer);
    /// Bumped by every `add`, so cached device copies know to refresh.
    unsigned revision(const std::string& name) const;

  private:
    struct Entry {
        SampleBuffer buffer;
        unsigned revision = 0;
    };
    std::map<std::string, Entry> sounds_;
};

}  // namespace kv
