#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace kv {

/// Mixes sounds on numbered channels into 16-bit stereo: what the sound output's callback
/// runs. A channel plays one sound once or looping, at its own volume (0..128, the sound
/// as it is at 128). Sounds are shared: replacing one leaves a channel that plays it alone.
/// Not thread-safe; the output locks around every call.
class Mixer {
  public:
    /// Interleaved stereo samples (left, right, left, ...).
    using Sound = std::shared_ptr<const std::vector<std::int16_t>>;
    static constexpr int MAX_VOLUME = 128;

    /// Grows (or shrinks, dropping what the removed channels played) to `count` channels.
    void set_channel_count(int count);
    int channel_count() const { return static_cast<int>(channels_.size()); }

    /// Starts `sound` on `channel` from its beginning, replacing what played there.
    void play(int channel, Sound sound, bool loop);
    /// Silences `channel` at once; -1 silences every channel.
    void halt(int channel);
    bool is_playing(int channel) const;
    /// Sets the channel's volume, clamped to 0..MAX_VOLUME; it holds for later sounds too.
    void set_volume(int channel, int volume);

    /// Writes `frames` stereo frames into `out`: the playing channels added up (silence when
    /// none plays), clipped to 16 bits. A sound that reaches its end stops; a looping one
    /// starts over within the same buffer.
    void mix(std::int16_t* out, std::size_t frames);

  private:
    struct Channel {
        // Kept after the sound ends, so it is only ever freed by the thread that plays or
        // halts (never inside the output's callback).
        Sound sound;
        std::size_t position = 0;  // in samples, always even
        bool playing = false;
        bool loop = false;
        int volume = MAX_VOLUME;
    };
    bool valid(int channel) const { return channel >= 0 && channel < channel_count(); }
    /// Adds the next `samples` of what `c` plays to `sum`, at its volume.
    static void add(Channel& c, std::int32_t* sum, std::size_t samples);

    std::vector<Channel> channels_;
};

}  // namespace kv
