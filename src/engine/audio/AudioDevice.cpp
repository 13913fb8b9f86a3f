/*
 * Converts library sounds to 16-bit stereo and plays them through SDL_mixer on channels lent out
 * to players. acquire_channel opens the output on demand; play then fetches the converted copy
 * through chunk_for and starts it on the given channel. Channel numbers not lent out wait in
 * free_channels_, and converted sounds stay cached by name until the library's revision changes.
 * While the output is closed, calls on a channel do nothing or return false.
 */
#include "engine/audio/AudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/SoundLibrary.h"
#include "engine/core/Log.h"

namespace kv {

// SDL_mixer does not copy or own these samples, so pcm must outlive chunk and the chunk has to be
// freed first.
struct AudioDevice::CachedChunk {
    std::vector<std::int16_t> pcm;  // interleaved stereo; the chunk points into it
    Mix_Chunk* chunk = nullptr;
    unsigned revision = 0;
};

namespace {

constexpr int CHANNELS_STEP = 16;

/// Mono float samples at any rate to interleaved 16-bit stereo at the device rate.
std::vector<std::int16_t> to_device_pcm(const SampleBuffer& b) {
    // Source samples per output frame: 22050 samples at 22050 Hz give a ratio of 0.5 and so 44100
    // frames, or 88200 values in pcm.
    const double ratio = static_cast<double>(b.sample_rate) / AudioDevice::SAMPLE_RATE;
    const std::size_t frames = static_cast<std::size_t>(b.samples.size() / ratio);
    std::vector<std::int16_t> pcm(frames * 2);
    for (std::size_t i = 0; i < frames; ++i) {
        const double src = i * ratio;
        const std::size_t j = static_cast<std::size_t>(src);
        const double frac = src - j;
        const float a = b.samples[std::min(j, b.samples.size() - 1)];
        // The index is capped because the last frames may lie past the final sample; they then
        // repeat it instead of reading beyond the buffer.
        const float c = b.samples[std::min(j + 1, b.samples.size() - 1)];
        const double s = std::clamp(a + (c - a) * frac, -1.0, 1.0);
        const auto v = static_cast<std::int16_t>(std::lround(s * 32767.0));
        pcm[2 * i] = v;
        pcm[2 * i + 1] = v;
    }
    return pcm;
}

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

bool AudioDevice::open() {
    if (tried_ || disabled_) {
        return open_;
    }
    // Set before the attempt, so a failure is remembered too and later calls neither retry nor log
    // again.
    tried_ = true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log_warn("sound is off: the audio system did not start ({})", SDL_GetError());
        return false;
    }
    if (Mix_OpenAudioDevice(SAMPLE_RATE, AUDIO_S16SYS, 2, 1024, nullptr, 0) != 0) {
        log_warn("sound is off: no audio output could be opened ({})", Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    allocated_channels_ = Mix_AllocateChannels(CHANNELS_STEP);
    free_channels_.clear();
    // Pushed from high to low because channels are taken from the back: with 16 channels the first
    // one handed out is 0.
    for (int c = allocated_channels_ - 1; c >= 0; --c) {
        free_channels_.push_back(c);
    }
    open_ = true;
    ++generation_;
    return true;
}

void AudioDevice::close() {
    if (open_) {
        Mix_HaltChannel(-1);
        // Chunks are freed while the mixer is still open, and only after every channel has stopped
        // reading their samples.
        free_chunks();
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    open_ = false;
    tried_ = false;
    allocated_channels_ = 0;
    free_channels_.clear();
}

void AudioDevice::close_at_exit() {
    if (open_) {
        Mix_HaltChannel(-1);
        free_chunks();
        Mix_Pause(-1);
        // Makes the destructor skip close().
        left_to_exit_ = true;
    }
    open_ = false;
    tried_ = true;  // nothing opens it again
    allocated_channels_ = 0;
    free_channels_.clear();
}

void AudioDevice::free_chunks() {
    for (auto& [name, cached] : chunks_) {
        if (cached->chunk) {
            Mix_FreeChunk(cached->chunk);
        }
    }
    chunks_.clear();
}

int AudioDevice::acquire_channel() {
    if (!open()) {
        return -1;
    }
    if (free_channels_.empty()) {
        // With 16 channels all lent out this asks for 32, adds 31 down to 16 to the list and hands
        // out 16 next. If the mixer grants no more, the caller gets -1.
        const int wanted = allocated_channels_ + CHANNELS_STEP;
        const int got = Mix_AllocateChannels(wanted);
        for (int c = got - 1; c >= allocated_channels_; --c) {
            free_channels_.push_back(c);
        }
        allocated_channels_ = got;
        if (free_channels_.empty()) {
            return -1;
        }
    }
    const int c = free_channels_.back();
    free_channels_.pop_back();
    // A reused channel still has the volume its previous owner set.
    Mix_Volume(c, MIX_MAX_VOLUME);
    return c;
}

void AudioDevice::release_channel(int channel) {
    if (!open_ || channel < 0 || channel >= allocated_channels_) {
        return;
    }
    Mix_HaltChannel(channel);
    // A channel released twice must not be listed twice, or two players would later share it.
    if (std::find(free_channels_.begin(), free_channels_.end(), channel) == free_channels_.end()) {
        free_channels_.push_back(channel);
    }
}

Mix_Chunk* AudioDevice::chunk_for(const std::string& name) {
    SoundLibrary& lib = SoundLibrary::get();
    const SampleBuffer* buffer = lib.find(name);
    if (!buffer || buffer->empty()) {
        return nullptr;
    }
    auto& slot = chunks_[name];
    // A failed conversion is cached as well: its null chunk is returned until the sound's revision
    // changes.
    if (slot && slot->revision == lib.revision(name)) {
        return slot->chunk;
    }
    if (slot && slot->chunk) {
        Mix_FreeChunk(slot->chunk);  // halts any channel still playing it
    }
    slot = std::make_unique<CachedChunk>();
    slot->revision = lib.revision(name);
    slot->pcm = to_device_pcm(*buffer);
    slot->chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(slot->pcm.data()),
                                    static_cast<Uint32>(slot->pcm.size() * sizeof(std::int16_t)));
    if (!slot->chunk) {
        log_once(LogLevel::Warning, "chunk:" + name,
                 fmt::format("sound \"{}\" could not be prepared ({})", name, Mix_GetError()));
    }
    return slot->chunk;
}

bool AudioDevice::play(int channel, const std::string& name, bool loop) {
    if (!open_ || channel < 0 || channel >= allocated_channels_) {
        return false;
    }
    Mix_Chunk* chunk = chunk_for(name);
    if (!chunk) {
        return false;
    }
    return Mix_PlayChannel(channel, chunk, loop ? -1 : 0) == channel;
}

void AudioDevice::halt(int channel) {
    // The range check also keeps out -1, which SDL_mixer takes to mean every channel.
    if (open_ && channel >= 0 && channel < allocated_channels_) {
        Mix_HaltChannel(channel);
    }
}

bool AudioDevice::is_channel_playing(int channel) const {
    return open_ && channel >= 0 && channel < allocated_channels_ && Mix_Playing(channel) != 0;
}

void AudioDevice::set_channel_volume(int channel, int volume) {
    if (open_ && channel >= 0 && channel < allocated_channels_) {
        // Clamped at 0 because Mix_Volume treats a negative volume as a query and would leave the
        // old level in place.
        Mix_Volume(channel, std::clamp(volume, 0, MIX_MAX_VOLUME));
    }
}

}  // namespace kv
