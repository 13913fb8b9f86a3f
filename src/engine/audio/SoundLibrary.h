#pragma once

#include <map>
#include <memory>
#include <string>
#include <thread>

#include "engine/audio/SampleBuffer.h"

namespace kv {

/// The process-wide set of sounds by name. The synthesised ones are made on
/// first use, all at once by `preload`, or on a worker thread started by
/// `preload_in_background`; others may be registered by code.
class SoundLibrary {
  public:
    static SoundLibrary& get();
    ~SoundLibrary();

    /// Synthesises every built-in sound now, so the first play does not stall.
    void preload();
    /// Synthesises every built-in sound on a worker thread, so start-up does not wait
    /// for it; `find` waits only for a sound the worker has not made yet. The worker
    /// stops after its current sound if the program quits first.
    void preload_in_background();
    /// Stops the worker after the sound it is making and waits for it. Programs call it
    /// before returning from main: a worker still running through the exit would read
    /// statics that are being destroyed.
    void stop_background();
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
    struct Worker;
    /// Takes what the worker has made; with `wait_for`, first waits until that sound
    /// is made (or the worker has finished).
    void take_from_worker(const std::string* wait_for);

    std::map<std::string, Entry> sounds_;
    std::shared_ptr<Worker> worker_;
    std::thread thread_;
};

}  // namespace kv
