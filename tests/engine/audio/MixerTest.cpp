#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/audio/Mixer.h"

using namespace kv;

namespace {

/// A stereo sound from its left samples (the right ones are the same, negated).
Mixer::Sound stereo(const std::vector<std::int16_t>& left) {
    auto pcm = std::make_shared<std::vector<std::int16_t>>();
    for (std::int16_t s : left) {
        pcm->push_back(s);
        pcm->push_back(static_cast<std::int16_t>(-s));
    }
    return pcm;
}

/// The left samples of `frames` mixed frames.
std::vector<int> mix_left(Mixer& mixer, std::size_t frames) {
    std::vector<std::int16_t> out(frames * 2, 12345);  // garbage: all of it must be written
    mixer.mix(out.data(), frames);
    std::vector<int> left;
    for (std::size_t i = 0; i < frames; ++i) {
        if (out[2 * i] > -32768 && out[2 * i] < 32767) {  // unclipped: the right is apart
            EXPECT_EQ(out[2 * i + 1], -out[2 * i]) << "right " << i;
        }
        left.push_back(out[2 * i]);
    }
    return left;
}

}  // namespace

TEST(Mixer, AddsChannelsAtTheirVolumesAndClipsTheSum) {
    Mixer mixer;
    mixer.set_channel_count(3);
    mixer.play(0, stereo({1000, 1000, 30000, -30000}), false);
    mixer.play(1, stereo({3000, 3000, 30000, -30000}), false);
    mixer.set_volume(1, Mixer::MAX_VOLUME / 2);
    mixer.set_volume(2, 500);  // clamped to full
    mixer.play(2, stereo({0, 100, 0, 0}), false);
    EXPECT_EQ(mix_left(mixer, 4), (std::vector<int>{2500, 2600, 32767, -32768}));
    mixer.set_volume(0, -3);  // clamped to silence
    mixer.play(0, stereo({1000}), false);
    EXPECT_EQ(mix_left(mixer, 1), (std::vector<int>{0}));
}

TEST(Mixer, OneShotEndsLoopRepeatsAcrossBuffersHaltSilencesAtOnce) {
    Mixer mixer;
    mixer.set_channel_count(2);
    mixer.play(0, stereo({1, 2, 3}), false);
    mixer.play(1, stereo({10, 20, 30}), true);
    EXPECT_EQ(mix_left(mixer, 5), (std::vector<int>{11, 22, 33, 10, 20}));
    EXPECT_FALSE(mixer.is_playing(0));
    EXPECT_TRUE(mixer.is_playing(1));
    // The loop carries on where the last buffer left it, wrapping inside one buffer.
    EXPECT_EQ(mix_left(mixer, 7), (std::vector<int>{30, 10, 20, 30, 10, 20, 30}));
    mixer.set_channel_count(20);  // more channels leave the playing ones alone
    EXPECT_EQ(mix_left(mixer, 2), (std::vector<int>{10, 20}));
    mixer.halt(1);
    EXPECT_FALSE(mixer.is_playing(1));
    EXPECT_EQ(mix_left(mixer, 3), (std::vector<int>{0, 0, 0}));
    // Playing again starts from the beginning; halting every channel stops it too.
    mixer.play(1, stereo({10, 20, 30}), true);
    EXPECT_EQ(mix_left(mixer, 1), (std::vector<int>{10}));
    mixer.play(1, stereo({7, 8}), true);
    EXPECT_EQ(mix_left(mixer, 1), (std::vector<int>{7}));
    mixer.halt(-1);
    EXPECT_EQ(mix_left(mixer, 2), (std::vector<int>{0, 0}));
}

// An output buffer may be longer than the mixer's own working block.
TEST(Mixer, ALongBufferIsMixedWhole) {
    Mixer mixer;
    mixer.set_channel_count(2);
    mixer.play(0, stereo({1, 2, 3}), true);
    std::vector<std::int16_t> ramp(700);
    for (std::size_t i = 0; i < ramp.size(); ++i) {
        ramp[i] = static_cast<std::int16_t>(10 * i);
    }
    mixer.play(1, stereo(ramp), false);
    const std::vector<int> left = mix_left(mixer, 1000);
    for (std::size_t i = 0; i < left.size(); ++i) {
        ASSERT_EQ(left[i], static_cast<int>(i % 3 + 1 + (i < 700 ? 10 * i : 0))) << i;
    }
}

TEST(Mixer, ChannelsOutsideTheRangeAndEmptySoundsDoNothing) {
    Mixer mixer;
    mixer.set_channel_count(1);
    mixer.play(1, stereo({5}), true);
    mixer.play(-1, stereo({5}), true);
    mixer.set_volume(7, 10);
    mixer.halt(9);
    EXPECT_FALSE(mixer.is_playing(1));
    mixer.play(0, stereo({}), true);
    EXPECT_FALSE(mixer.is_playing(0));
    mixer.play(0, nullptr, false);
    EXPECT_FALSE(mixer.is_playing(0));
    EXPECT_EQ(mix_left(mixer, 2), (std::vector<int>{0, 0}));
}
