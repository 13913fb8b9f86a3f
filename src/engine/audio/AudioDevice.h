#pragma once

#include <cstdint>
#include <future>
#include <map>
#include <string>
#include <vector>

#include "engine/audio/Mixer.h"

namespace kv {

/// The one sound output of the process (44100 Hz, 16-bit stereo). It opens on
/// first use, or on a worker from `open_ahead` on; when it cannot (no sound card, no
/// driver) every player stays silent and that is logged once. Each player owns a mixer channel of
/// its own, so the end of its sound is never confused with another player's. The channels are mixed
/// by our Mixer in the output's callback.
class AudioDevice {
  public:
    static constexpr int SAMPLE_RATE = 44100;

    static AudioDevice& get();
    ~AudioDevice();

    /// Starts opening the output on a worker: finding a sound driver, or finding none, can
    /// take a tenth of a second, which must not hold the first frame. `open` (the first
    /// sound) waits for it; at exit it is left unfinished.
    void open_ahead();
    /// Opens the output; tried once, later calls report that first result.
    bool open();
    /// For programs that never sound (command-line tools): `open` fails quietly from now
    /// on and the audio system is never started. Call before anything plays.
    void disable_output() { disabled_ = true; }
    /// For runs nobody listens to (headless): the output mixes into a silent driver unless
    /// the environment names one (SDL_AUDIODRIVER). Call before `open`.
    void prefer_silent_output();
    bool is_open() const { return open_; }
    /// Changes whenever the output is opened again: channels from before are void.
    unsigned generation() const { return generation_; }
    /// Stops every sound and closes the output (call before SDL_Quit); `open` may try again.
    void close();
    /// At the process's end: silences the output, but leaves it to the system instead of
    /// closing it (closing waits out two buffers in SDL's mixing thread, about 50 ms).
    /// Nothing plays or opens afterwards. Shuts the rest of SDL down (the window is gone
    /// by then).
    void close_at_exit();

    /// A channel for one player's exclusive use, or -1 when the device is closed.
    int acquire_channel();
    void release_channel(int channel);

    /// Starts sound `name` on `channel` (looping when `loop`); false when it cannot.
    bool play(int channel, const std::string& name, bool loop);
    /// Halts `channel` at once.
    void halt(int channel);
    /// True while `channel` is sounding.
    bool is_channel_playing(int channel) const;
    /// Sets the channel's mixer volume, 0..Mixer::MAX_VOLUME.
    void set_channel_volume(int channel, int volume);

  private:
    /// What the worker of `open_ahead` did: SDL's audio started, the output (0: none).
    struct Opening {
        bool audio_started = false;
        std::uint32_t device = 0;
    };

    AudioDevice() = default;
    /// Starts SDL's audio and opens the output, paused (any thread; touches no member).
    Opening start_output();
    /// Takes over what `open_ahead`'s worker opened, waiting for it if need be.
    bool finish_opening();
    /// The output's callback: mixes the channels into `bytes` of 16-bit stereo.
    static void fill(void* self, std::uint8_t* stream, int bytes);
    /// In a forked child: the output stays the parent's; every player here is silent.
    void forget_in_child();
    /// The device copy of sound `name`, remade when the library's copy changed.
    Mixer::Sound sound_for(const std::string& name);

    struct DeviceSound {
        Mixer::Sound pcm;
        unsigned revision = 0;
    };

    bool tried_ = false;
    bool disabled_ = false;
    bool left_to_exit_ = false;
    bool audio_started_ = false;
    std::future<Opening> opening_;
    unsigned generation_ = 0;
    bool open_ = false;
    std::uint32_t device_ = 0;
    Mixer mixer_;  // guarded by the output's lock while it is open
    std::vector<int> free_channels_;
    std::map<std::string, DeviceSound> sounds_;
};

}  // namespace kv
