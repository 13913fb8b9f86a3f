#include "engine/audio/AudioDevice.h"

#include <SDL.h>
#ifndef __EMSCRIPTEN__
#include <pthread.h>
#endif

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <thread>

#include "engine/audio/SoundLibrary.h"
#include "engine/core/Log.h"

namespace kv {

namespace {

constexpr int CHANNELS_STEP = 16;
constexpr int BUFFER_FRAMES = 1024;

/// Mono float samples at any rate to interleaved 16-bit stereo at the device rate.
std::vector<std::int16_t> to_device_pcm(const SampleBuffer& b) {
    const double ratio = static_cast<double>(b.sample_rate) / AudioDevice::SAMPLE_RATE;
    const std::size_t frames = static_cast<std::size_t>(b.samples.size() / ratio);
    std::vector<std::int16_t> pcm(frames * 2);
    for (std::size_t i = 0; i < frames; ++i) {
        const double src = i * ratio;
        const std::size_t j = static_cast<std::size_t>(src);
        const double frac = src - j;
        const float a = b.samples[std::min(j, b.samples.size() - 1)];
        const float c = b.samples[std::min(j + 1, b.samples.size() - 1)];
        const double s = std::clamp(a + (c - a) * frac, -1.0, 1.0);
        const auto v = static_cast<std::int16_t>(std::lround(s * 32767.0));
        pcm[2 * i] = v;
        pcm[2 * i + 1] = v;
    }
    return pcm;
}

/// Holds the output's lock for a scope: its callback does not run meanwhile.
class OutputLock {
  public:
    explicit OutputLock(std::uint32_t device) : device_(device) { SDL_LockAudioDevice(device_); }
    ~OutputLock() { SDL_UnlockAudioDevice(device_); }
    OutputLock(const OutputLock&) = delete;
    OutputLock& operator=(const OutputLock&) = delete;

  private:
    std::uint32_t device_;
};

}  // namespace

AudioDevice& AudioDevice::get() {
    static AudioDevice device;
    return device;
}

AudioDevice::~AudioDevice() {
    if (!left_to_exit_) {
        close();
    }
}

void AudioDevice::fill(void* self, std::uint8_t* stream, int bytes) {
    auto* device = static_cast<AudioDevice*>(self);
    device->mixer_.mix(reinterpret_cast<std::int16_t*>(stream),
                       static_cast<std::size_t>(bytes) / (2 * sizeof(std::int16_t)));
}

void AudioDevice::open_ahead() {
    if (tried_ || disabled_ || opening_.valid()) {
        return;
    }
#ifndef __EMSCRIPTEN__
    // A forked worker (the level solver's) gets no mixing thread, and the output's lock
    // may have been held by it at the fork: the child must never touch the output.
    static const bool forks_handled = [] {
        return pthread_atfork(nullptr, nullptr, [] { get().forget_in_child(); }) == 0;
    }();
    (void)forks_handled;
    std::packaged_task<Opening()> task([this] {
        const Opening opened = start_output();
        SDL_TLSCleanup();  // SDL's error text of this thread, which SDL did not start
        return opened;
    });
    opening_ = task.get_future();
    // Detached: a run that ends before its first sound does not wait for the driver.
    std::thread(std::move(task)).detach();
#else
    open();  // no threads: opened here and now
#endif
}

AudioDevice::Opening AudioDevice::start_output() {
    Opening out;
    // SDL's audio alone, not the subsystem with its event counting, which the main
    // thread may be changing meanwhile (the window's).
    if (SDL_AudioInit(nullptr) != 0) {
        log_warn("sound is off: the audio system did not start ({})", SDL_GetError());
        return out;
    }
    out.audio_started = true;
    SDL_AudioSpec want{};
    want.freq = SAMPLE_RATE;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = BUFFER_FRAMES;
    want.callback = &AudioDevice::fill;
    want.userdata = this;
    // No changes allowed: SDL converts to whatever the hardware takes. The output starts
    // paused, so the callback leaves the mixer alone until `finish_opening`.
    out.device = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (out.device == 0) {
        // SDL's audio stays started: stopping it waits out its device watcher's sleep
        // (a tenth of a second), and nothing opens the output again anyway.
        log_warn("sound is off: no audio output could be opened ({})", SDL_GetError());
    }
    return out;
}

bool AudioDevice::open() {
    if (disabled_) {
        return open_;
    }
    if (!tried_ && !opening_.valid()) {
#ifdef __EMSCRIPTEN__
        std::promise<Opening> now;
        now.set_value(start_output());
        opening_ = now.get_future();
#else
        open_ahead();
#endif
    }
    if (opening_.valid()) {
        return finish_opening();
    }
    return open_;
}

bool AudioDevice::finish_opening() {
    const Opening opened = opening_.get();
    tried_ = true;
    audio_started_ = opened.audio_started;
    device_ = opened.device;
    if (device_ == 0) {
        return false;
    }
    mixer_.set_channel_count(CHANNELS_STEP);
    free_channels_.clear();
    for (int c = CHANNELS_STEP - 1; c >= 0; --c) {
        free_channels_.push_back(c);
    }
    open_ = true;
    ++generation_;
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void AudioDevice::forget_in_child() {
    if (opening_.valid()) {
        opening_ = {};  // its worker was not forked along
    }
    open_ = false;
    tried_ = true;  // nothing opens it again
    left_to_exit_ = true;
    free_channels_.clear();
}

void AudioDevice::close() {
    if (opening_.valid()) {
        finish_opening();
    }
    if (open_) {
        SDL_CloseAudioDevice(device_);  // waits for its callback to return
    }
    if (audio_started_) {
        SDL_AudioQuit();
        audio_started_ = false;
    }
    mixer_.halt(-1);
    mixer_.set_channel_count(0);
    sounds_.clear();
    device_ = 0;
    open_ = false;
    tried_ = false;
    free_channels_.clear();
}

void AudioDevice::prefer_silent_output() {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
}

void AudioDevice::close_at_exit() {
    if (opening_.valid() &&
        opening_.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
        finish_opening();
    }
    if (open_) {
        SDL_PauseAudioDevice(device_, 1);  // from here the callback no longer runs
    }
    // Nor is SDL's audio stopped, nor an opening still under way waited for.
    left_to_exit_ = true;
    open_ = false;
    tried_ = true;  // nothing opens it again
    free_channels_.clear();
    SDL_QuitSubSystem(SDL_WasInit(SDL_INIT_EVERYTHING) & ~SDL_INIT_AUDIO);
}

int AudioDevice::acquire_channel() {
    if (!open()) {
        return -1;
    }
    OutputLock lock(device_);
    if (free_channels_.empty()) {
        const int had = mixer_.channel_count();
        mixer_.set_channel_count(had + CHANNELS_STEP);
        for (int c = had + CHANNELS_STEP - 1; c >= had; --c) {
            free_channels_.push_back(c);
        }
    }
    const int c = free_channels_.back();
    free_channels_.pop_back();
    mixer_.set_volume(c, Mixer::MAX_VOLUME);
    return c;
}

void AudioDevice::release_channel(int channel) {
    if (!open_ || channel < 0 || channel >= mixer_.channel_count()) {
        return;
    }
    OutputLock lock(device_);
    mixer_.halt(channel);
    if (std::find(free_channels_.begin(), free_channels_.end(), channel) == free_channels_.end()) {
        free_channels_.push_back(channel);
    }
}

Mixer::Sound AudioDevice::sound_for(const std::string& name) {
    SoundLibrary& lib = SoundLibrary::get();
    const SampleBuffer* buffer = lib.find(name);
    if (!buffer || buffer->empty()) {
        return nullptr;
    }
    DeviceSound& slot = sounds_[name];
    if (!slot.pcm || slot.revision != lib.revision(name)) {
        slot.pcm = std::make_shared<const std::vector<std::int16_t>>(to_device_pcm(*buffer));
        slot.revision = lib.revision(name);
    }
    return slot.pcm;
}

bool AudioDevice::play(int channel, const std::string& name, bool loop) {
    if (!open_ || channel < 0 || channel >= mixer_.channel_count()) {
        return false;
    }
    Mixer::Sound sound = sound_for(name);
    if (!sound) {
        return false;
    }
    OutputLock lock(device_);
    mixer_.play(channel, std::move(sound), loop);
    return mixer_.is_playing(channel);
}

void AudioDevice::halt(int channel) {
    if (open_ && channel >= 0) {
        OutputLock lock(device_);
        mixer_.halt(channel);
    }
}

bool AudioDevice::is_channel_playing(int channel) const {
    if (!open_) {
        return false;
    }
    OutputLock lock(device_);
    return mixer_.is_playing(channel);
}

void AudioDevice::set_channel_volume(int channel, int volume) {
    if (open_) {
        OutputLock lock(device_);
        mixer_.set_volume(channel, volume);
    }
}

}  // namespace kv
