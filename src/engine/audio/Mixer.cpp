/*
 * Sums the playing channels into one 16-bit stereo stream. play, halt and set_volume only change a
 * channel's state; mix then walks the output in blocks, lets add() contribute each channel's
 * samples and advance its position, and scales and clips the sum.
 */
#include "engine/audio/Mixer.h"

#include <algorithm>
#include <array>
#include <limits>

namespace kv {

void Mixer::set_channel_count(int count) {
    channels_.resize(static_cast<std::size_t>(std::max(count, 0)));
}

void Mixer::play(int channel, Sound sound, bool loop) {
    if (!valid(channel)) {
        return;
    }
    Channel& c = channels_[channel];
    // At least one whole stereo frame is required, which keeps add() from looping forever on an
    // empty sound. The test has to come before the pointer is moved away.
    c.playing = sound && sound->size() >= 2;
    c.sound = std::move(sound);
    c.position = 0;
    c.loop = loop;
}

void Mixer::halt(int channel) {
    if (channel == -1) {
        for (Channel& c : channels_) {
            c.playing = false;
            c.sound.reset();
        }
    } else if (valid(channel)) {
        channels_[channel].playing = false;
        channels_[channel].sound.reset();
    }
}

bool Mixer::is_playing(int channel) const {
    return valid(channel) && channels_[channel].playing;
}

void Mixer::set_volume(int channel, int volume) {
    if (valid(channel)) {
        channels_[channel].volume = std::clamp(volume, 0, MAX_VOLUME);
    }
}

void Mixer::mix(std::int16_t* out, std::size_t frames) {
    // A block at a time on the stack: the output's thread never allocates here.
    constexpr std::size_t BLOCK = 512;  // samples
    constexpr std::int32_t LOW = std::numeric_limits<std::int16_t>::min();
    constexpr std::int32_t HIGH = std::numeric_limits<std::int16_t>::max();
    std::array<std::int32_t, BLOCK> sum;
    // Counted in samples, two per frame, so a full block covers 256 frames.
    const std::size_t total = frames * 2;
    for (std::size_t done = 0; done < total; done += BLOCK) {
        const std::size_t samples = std::min(BLOCK, total - done);
        std::fill_n(sum.begin(), samples, 0);
        for (Channel& c : channels_) {
            add(c, sum.data(), samples);
        }
        for (std::size_t i = 0; i < samples; ++i) {
            // Clipping waits until all channels are added: two at 30000 and full volume sum to
            // 7680000, which divides to 60000 and clips to 32767. One channel adds at most 32768 *
            // 128, so 512 of them still fit in 32 bits.
            out[done + i] = static_cast<std::int16_t>(std::clamp(sum[i] / MAX_VOLUME, LOW, HIGH));
        }
    }
}

void Mixer::add(Channel& c, std::int32_t* sum, std::size_t samples) {
    if (!c.playing) {
        return;
    }
    const std::vector<std::int16_t>& pcm = *c.sound;
    const std::size_t length = pcm.size() & ~std::size_t{1};  // whole frames only
    std::size_t i = 0;
    while (i < samples && c.playing) {
        // Stops at the end of the block or of the sound, whichever is nearer. A looping sound of
        // 100 samples fills a 512-sample block with five full passes and 12 samples more, leaving
        // position at 12.
        const std::size_t n = std::min(samples - i, length - c.position);
        const std::int16_t* from = pcm.data() + c.position;
        for (std::size_t k = 0; k < n; ++k) {
            sum[i + k] += from[k] * c.volume;
        }
        i += n;
        c.position += n;
        if (c.position >= length) {
            c.position = 0;
            c.playing = c.loop;
        }
    }
}

}  // namespace kv
