#pragma once

#include <map>
#include <string>

#include "engine/audio/SampleBuffer.h"

namespace kv {

/// The process-wide set of sounds by name. The synthesised ones are made on
/// first use (or all at once by `preload`); others may be registered by code.
class SoundLibrary {
  public:
    static SoundLibrary& get();

    /// Synthesises every built-in sound now, so the first play does not stall.
    void preload();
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
