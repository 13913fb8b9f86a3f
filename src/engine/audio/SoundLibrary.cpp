#include "engine/audio/SoundLibrary.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "engine/audio/SoundSynth.h"
#include "engine/core/Log.h"

namespace kv {

/// State shared with the synthesis thread.
struct SoundLibrary::Worker {
    std::mutex mutex;
    std::condition_variable made_one;
    std::map<std::string, SampleBuffer> made;  // guarded by `mutex`
    bool finished = false;                     // guarded by `mutex`
    std::atomic<bool> stop{false};
};

SoundLibrary& SoundLibrary::get() {
    static SoundLibrary lib;
    return lib;
}

SoundLibrary::~SoundLibrary() {
    stop_background();
}

void SoundLibrary::stop_background() {
    if (worker_) {
        worker_->stop = true;
    }
    if (thread_.joinable()) {
        thread_.join();
    }
}

void SoundLibrary::preload() {
    for (const std::string& name : SoundSynth::names()) {
        find(name);
    }
}

void SoundLibrary::preload_in_background() {
#ifdef __EMSCRIPTEN__
    // The web build has no threads: synthesise before the first frame instead.
    preload();
    return;
#endif
    if (worker_ || thread_.joinable()) {
        return;  // started once; what it made stays
    }
    worker_ = std::make_shared<Worker>();
    thread_ = std::thread([worker = worker_] {
        for (const std::string& name : SoundSynth::names()) {
            if (worker->stop) {
                break;
            }
            SampleBuffer buffer = SoundSynth::render(name);
            std::lock_guard lock(worker->mutex);
            worker->made.emplace(name, std::move(buffer));
            worker->made_one.notify_all();
        }
        std::lock_guard lock(worker->mutex);
        worker->finished = true;
        worker->made_one.notify_all();
    });
}

void SoundLibrary::take_from_worker(const std::string* wait_for) {
    std::unique_lock lock(worker_->mutex);
    if (wait_for) {
        worker_->made_one.wait(
            lock, [&] { return worker_->finished || worker_->made.contains(*wait_for); });
    }
    for (auto& [name, buffer] : worker_->made) {
        // A sound added meanwhile by code wins over the synthesised one.
        if (auto [it, inserted] = sounds_.try_emplace(name); inserted) {
            it->second.buffer = std::move(buffer);
        }
    }
    worker_->made.clear();
    const bool done = worker_->finished;
    lock.unlock();
    if (done) {
        worker_.reset();
    }
}

const SampleBuffer* SoundLibrary::find(const std::string& name) {
    if (worker_ && !sounds_.contains(name)) {
        take_from_worker(&name);
    }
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
    if (worker_) {
        take_from_worker(nullptr);
    }
    Entry& e = sounds_[name];
    e.buffer = std::move(buffer);
    ++e.revision;
}

unsigned SoundLibrary::revision(const std::string& name) const {
    auto it = sounds_.find(name);
    return it == sounds_.end() ? 0 : it->second.revision;
}

}  // namespace kv
