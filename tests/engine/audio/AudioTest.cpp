/*
 * Tests sound synthesis, the WAV format, the sound library and the stream players. The player
 * tests share the process-wide library and output device, so what one of them changes there must
 * be put back for the next. They step a scene tree by hand and count the finished notifications.
 * With an open output they wait in real time; without one, the end depends only on the frames
 * stepped.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioStreamPlayer.h"
#include "engine/audio/SoundLibrary.h"
#include "engine/audio/SoundSynth.h"
#include "engine/audio/WavFile.h"
#include "engine/core/Log.h"
#include "engine/render/Assets.h"
#include "engine/scene/SceneTree.h"

using namespace kv;

namespace {

constexpr double FRAME = 1.0 / 60.0;

// The length follows from the buffer's default sample rate, rounded down to a whole sample. The
// amplitude of 0.3 stays well clear of clipping.
SampleBuffer tone(double seconds) {
    SampleBuffer b;
    b.samples.resize(static_cast<std::size_t>(seconds * b.sample_rate));
    for (std::size_t i = 0; i < b.samples.size(); ++i) {
        b.samples[i] = 0.3f * static_cast<float>(std::sin(i * 0.05));
    }
    return b;
}

/// Runs frames in real time (the output plays in real time) until `done` or `limit` seconds.
template <class F>
void run_frames_until(SceneTree& tree, double limit, F done) {
    // The time limit keeps a sound that never ends from hanging the test; the caller's own
    // expectations then report the failure.
    const auto start = std::chrono::steady_clock::now();
    while (!done() &&
           std::chrono::steady_clock::now() - start < std::chrono::duration<double>(limit)) {
        tree.step(FRAME);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// The library outlives a single test, so the blip is added again before each one, while the tree
// is built fresh. At 0.05 s the sound is short enough to wait for.
struct Players : ::testing::Test {
    void SetUp() override { SoundLibrary::get().add("test_blip", tone(0.05)); }
    SceneTree tree;
};

}  // namespace

TEST(SoundSynth, EverySoundIsAudibleUnclippedAndOfSensibleLength) {
    struct Case {
        const char* name;
        double min_s, max_s;
    };
    const Case cases[] = {{"click", 0.03, 0.2},  {"win", 0.8, 2.5},    {"coin", 0.2, 0.8},
                          {"shutter", 0.1, 0.5}, {"engine", 1.0, 4.0}, {"explosion", 0.8, 2.5}};
    // A sound added to the synthesiser without a row in the table fails here.
    ASSERT_EQ(std::size(cases), SoundSynth::names().size());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SampleBuffer b = SoundSynth::render(c.name);
        EXPECT_EQ(b.sample_rate, SoundSynth::SAMPLE_RATE);
        EXPECT_GE(b.duration(), c.min_s);
        EXPECT_LE(b.duration(), c.max_s);
        EXPECT_GT(b.peak(), 0.3f);
        EXPECT_LE(b.peak(), 1.0f);
        EXPECT_GT(b.rms(), 0.02f);
        // Samples are checked one by one because a NaN can slip through a peak taken by
        // comparisons.
        for (float s : b.samples) {
            ASSERT_TRUE(std::isfinite(s));
        }
        // Rendering must be repeatable, since the library tests below compare its sounds with a
        // fresh rendering sample by sample.
        EXPECT_EQ(b.samples, SoundSynth::render(c.name).samples) << "not deterministic";
    }
    EXPECT_TRUE(SoundSynth::render("kazoo").empty());
}

// The loop plays its last sample and then its first, so that step must look like an ordinary one.
// With a mean step of 0.01 between neighbours, a seam of up to 0.04 passes.
TEST(SoundSynth, EngineLoopJoinsWithoutAJump) {
    const SampleBuffer b = SoundSynth::engine();
    double mean_step = 0.0;
    for (std::size_t i = 1; i < b.samples.size(); ++i) {
        mean_step += std::fabs(b.samples[i] - b.samples[i - 1]);
    }
    mean_step /= static_cast<double>(b.samples.size() - 1);
    EXPECT_LE(std::fabs(b.samples.back() - b.samples.front()), 4.0 * mean_step);
}

// Values beyond full scale come back clamped, as 1.7 does to 1.0. The tolerance is half of one
// 16-bit step, and 1e-6 is below that, so it comes back as silence.
TEST(WavFile, KeepsASoundToSixteenBits) {
    SampleBuffer b;
    b.sample_rate = 22050;
    b.samples = {0.0f, 0.5f, -0.25f, 1.0f, -1.0f, 1.7f, -3.0f, 1e-6f};
    std::string error;
    const std::optional<SampleBuffer> back = WavFile::decode(WavFile::encode(b), error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->sample_rate, 22050);
    const std::vector<float> clamped = {0.0f, 0.5f, -0.25f, 1.0f, -1.0f, 1.0f, -1.0f, 0.0f};
    ASSERT_EQ(back->samples.size(), clamped.size());
    for (std::size_t i = 0; i < clamped.size(); ++i) {
        EXPECT_NEAR(back->samples[i], clamped[i], 0.5 / 32767.0) << i;
    }
}

TEST(WavFile, RefusesWhatIsNotSixteenBitMonoPcm) {
    SampleBuffer b;
    b.samples.assign(10, 0.1f);
    const std::string good = WavFile::encode(b);
    // Overwrites bytes in a good file without changing its length, so only the patched field can
    // be the cause of the refusal.
    auto with = [&](std::size_t at, std::string_view bytes) {
        std::string s = good;
        s.replace(at, bytes.size(), bytes);
        return s;
    };
    struct Case {
        std::string bytes, why;
    };
    // The offsets are those of the plain WAV header: the form type at 8, the format tag at 20, the
    // channel count at 22, the bits per sample at 34 and the data chunk from 36. Two-byte values
    // are built with an explicit length because a string literal would otherwise end at its zero
    // byte.
    const Case cases[] = {
        {"", "not a WAVE file"},
        {with(8, "AVI "), "not a WAVE file"},
        {with(22, std::string("\x02\x00", 2)), "not 16-bit PCM mono sound"},  // stereo
        {with(34, std::string("\x08\x00", 2)), "not 16-bit PCM mono sound"},  // 8-bit
        {with(20, std::string("\x03\x00", 2)), "not 16-bit PCM mono sound"},  // floats
        {good.substr(0, good.size() - 4), "the file is cut short"},
        {good.substr(0, 12) + "LIST" + std::string(4, '\0'), "the file has no format"},
        {good.substr(0, 36), "the file holds no sound"},
        {good.substr(0, 12) + good.substr(36), "the sound comes before its format"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(WavFile::decode(c.bytes, error)) << c.why;
        EXPECT_EQ(error, c.why);
    }
}

// The build synthesised the sounds into the asset folder: players get those, to 16 bits;
// a sound a program added itself wins over the file.
TEST(SoundLibrary, BuiltInSoundsComeFromTheBuildsFilesAndAddedOnesWin) {
    SoundLibrary library;
    SampleBuffer own;
    own.samples.assign(100, 0.25f);
    library.add("explosion", own);
    for (const std::string& name : SoundSynth::names()) {
        const SampleBuffer* got = library.find(name);
        ASSERT_NE(got, nullptr) << name;
        if (name == "explosion") {
            EXPECT_EQ(got->samples, own.samples);
            continue;
        }
        std::string error;
        // The expected sound takes the same trip through 16 bits as the stored file; the raw
        // rendering would differ by rounding and fail the exact comparison.
        const std::optional<SampleBuffer> stored =
            WavFile::decode(WavFile::encode(SoundSynth::render(name)), error);
        ASSERT_TRUE(stored) << error;
        EXPECT_EQ(got->samples, stored->samples) << name;
    }
    EXPECT_EQ(library.find("no such sound"), nullptr);
}

TEST(SoundLibrary, WithoutItsFileASoundIsMadeOnTheSpot) {
    const std::string saved_root = Assets::root();
    // The process id in the name keeps test runs going on at the same time out of each other's
    // folder.
    const auto empty =
        std::filesystem::temp_directory_path() / ("kelvora-no-sounds-" + std::to_string(getpid()));
    std::filesystem::create_directories(empty);
    Assets::set_root(empty.string());
    // Static, so that the log sink can use it without capturing anything.
    static std::vector<std::string> logged;
    set_log_sink([](LogLevel, std::string_view line) { logged.emplace_back(line); });
    SoundLibrary library;
    const SampleBuffer* coin = library.find("coin");
    // The sink, asset root and folder are restored before the first ASSERT, because a failing
    // ASSERT leaves the test at once and later tests would run with the changed settings.
    set_log_sink(nullptr);
    Assets::set_root(saved_root);
    std::filesystem::remove_all(empty);
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(coin->samples, SoundSynth::render("coin").samples);
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find("sounds/coin.wav"), std::string::npos) << logged[0];
}

TEST(AudioStreamPlayer, DecibelsMapToMixerVolume) {
    struct Case {
        double db;
        int volume;
    };
    // Full volume is 128 and the scale is 128 * 10^(db / 20): -6.0206 dB halves it to 64, and -30
    // dB gives 4.05, so 4. Gains above 0 dB are capped at 128, and NaN counts as silence.
    const Case cases[] = {{0.0, 128},  {-6.0206, 64}, {-30.0, 4}, {-80.0, 0},
                          {-200.0, 0}, {12.0, 128},   {NAN, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(AudioStreamPlayer::db_to_mix_volume(c.db), c.volume) << c.db;
    }
}

TEST_F(Players, PlayedSoundReportsItsEndOnceUnderTheDummyDriver) {
    auto* p = tree.get_root()->make_child<AudioStreamPlayer>("Blip");
    int ends = 0;
    p->finished.connect([&] { ++ends; });
    p->set_stream("test_blip");
    p->play();
    EXPECT_TRUE(AudioDevice::get().is_open());
    EXPECT_TRUE(p->is_playing());
    run_frames_until(tree, 3.0, [&] { return ends > 0; });
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(p->is_playing());
    // More frames after the end show that it is not reported a second time.
    for (int i = 0; i < 10; ++i) {
        tree.step(FRAME);
    }
    EXPECT_EQ(ends, 1);
}

TEST_F(Players, StoppedSoundIsNotAnEnd) {
    auto* p = tree.get_root()->make_child<AudioStreamPlayer>("Blip");
    int ends = 0;
    p->finished.connect([&] { ++ends; });
    p->set_stream("test_blip");
    p->play();
    tree.step(FRAME);
    p->stop();
    EXPECT_FALSE(p->is_playing());
    // The condition is never true, so this waits the full 0.3 s, six times the length of the blip,
    // giving a wrongly reported end time to appear.
    run_frames_until(tree, 0.3, [] { return false; });
    EXPECT_EQ(ends, 0);
}

TEST_F(Players, ListenerMayReplayFromTheEndNotification) {
    auto* p = tree.get_root()->make_child<AudioStreamPlayer>("Engine");
    int ends = 0;
    // The listener restarts the player from inside its own notification, but only on the first
    // end. The second end must leave it stopped.
    p->finished.connect([&] {
        if (++ends < 2) {
            p->play();
        }
    });
    p->set_stream("test_blip");
    p->play();
    run_frames_until(tree, 3.0, [&] { return ends >= 2; });
    EXPECT_EQ(ends, 2);
    EXPECT_FALSE(p->is_playing());
}

TEST_F(Players, WithoutAnOutputPlayersAreSilentButStillTimeTheirEnd) {
    // An earlier test may have left the output open, and the changed driver only matters when it
    // is opened again.
    AudioDevice::get().close();
    const char* old = std::getenv("SDL_AUDIODRIVER");
    // Copied at once, because setenv may invalidate the pointer that getenv returned.
    const std::string saved = old ? old : "";
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    auto* p = tree.get_root()->make_child<AudioStreamPlayer>("Blip");
    int ends = 0;
    p->finished.connect([&] { ++ends; });
    p->set_stream("test_blip");
    p->play();
    EXPECT_FALSE(AudioDevice::get().is_open());
    EXPECT_TRUE(p->is_playing());
    for (int i = 0; i < 3; ++i) {  // 0.05 s is three frames
        tree.step(FRAME);
    }
    EXPECT_EQ(ends, 1);
    setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    AudioDevice::get().close();
}

// The level solver flies in forked workers: they have no mixing thread, and the output's
// lock may have been taken by it at the fork, so a child must stay off the output.
TEST_F(Players, AForkedWorkerIsSilentButStillTimesItsSounds) {
    auto* p = tree.get_root()->make_child<AudioStreamPlayer>("Blip");
    p->set_stream("test_blip");
    p->play();
    // The case only means something if the output is already running when the process forks.
    ASSERT_TRUE(AudioDevice::get().is_open());
    const pid_t child = fork();
    if (child == 0) {
        int ends = 0;
        p->finished.connect([&] { ++ends; });
        p->play();
        for (int i = 0; i < 3; ++i) {  // 0.05 s is three frames
            tree.step(FRAME);
        }
        // Failed expectations in the child would not reach the parent's test result, so the exit
        // status carries the verdict, 0 for success. _exit skips the exit handlers and stream
        // flushing inherited from the parent.
        _exit(!AudioDevice::get().is_open() && AudioDevice::get().acquire_channel() == -1 &&
                      ends == 1
                  ? 0
                  : 1);
    }
    // A negative value means that the fork itself failed, and there is no child to wait for.
    ASSERT_GT(child, 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    // The child's end must not have closed the parent's output.
    EXPECT_TRUE(AudioDevice::get().is_open());
}

TEST_F(Players, UnknownSoundPlaysNothing) {
    auto* p = tree.get_root()->make_child<AudioStreamPlayer>("Nothing");
    p->set_stream("no such sound");
    p->play();
    EXPECT_FALSE(p->is_playing());
}
