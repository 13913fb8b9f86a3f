/*
 * Plays one named sound from the scene tree and reports its natural end. play() borrows a device
 * channel on first need and keeps it for later plays; the destructor gives it back. If the device
 * cannot sound, the same playing state runs on a countdown of the sound's length. _tick watches
 * whichever of the two applies and emits finished.
 */
#include "engine/audio/AudioStreamPlayer.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/Mixer.h"
#include "engine/audio/SoundLibrary.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneTree.h"

namespace kv {

namespace {
constexpr double SILENCE_DB = -80.0;
}  // namespace

AudioStreamPlayer::AudioStreamPlayer(std::string name) : Node(std::move(name)) {
    // Signals rather than overrides, so subclasses need not call the base.
    tree_entered.connect(sigc::mem_fun(*this, &AudioStreamPlayer::on_tree_entered));
    // Leaving the tree silences the player but keeps its channel for the next play().
    tree_exiting.connect(sigc::mem_fun(*this, &AudioStreamPlayer::stop));
}

AudioStreamPlayer::~AudioStreamPlayer() {
    release_channel();
}

int AudioStreamPlayer::db_to_mix_volume(double db) {
    if (!(db > SILENCE_DB)) {  // also catches NaN
        return 0;
    }
    // -6 dB is a gain of about 0.501, which gives 64 of 128; levels above 0 dB are capped at 128.
    const double gain = std::pow(10.0, db / 20.0);
    return static_cast<int>(
        std::clamp(std::lround(gain * Mixer::MAX_VOLUME), 0L, long{Mixer::MAX_VOLUME}));
}

int AudioStreamPlayer::stop_all(SceneTree& tree, const AudioStreamPlayer* keep) {
    int stopped = 0;
    for (Node* n : tree.all_nodes()) {
        auto* player = node_cast<AudioStreamPlayer>(n);
        if (player && player != keep && player->is_playing()) {
            player->stop();
            ++stopped;
        }
    }
    return stopped;
}

bool AudioStreamPlayer::ensure_channel() {
    AudioDevice& device = AudioDevice::get();
    if (!device.open()) {
        return false;
    }
    // A channel number counts only for the opening it came from. After a reopen the same number
    // may belong to another player, so a new one is acquired.
    if (channel_ >= 0 && channel_generation_ == device.generation()) {
        return true;
    }
    channel_ = device.acquire_channel();
    channel_generation_ = device.generation();
    return channel_ >= 0;
}

void AudioStreamPlayer::release_channel() {
    AudioDevice& device = AudioDevice::get();
    // A channel from an earlier opening is just forgotten; releasing it could take the channel
    // from its present owner.
    if (channel_ >= 0 && channel_generation_ == device.generation()) {
        device.release_channel(channel_);
    }
    channel_ = -1;
}

void AudioStreamPlayer::play() {
    if (!is_inside_tree()) {
        log_once(LogLevel::Warning, "player-outside:" + get_name(),
                 fmt::format("sound player \"{}\" cannot play outside the tree", get_name()));
        return;
    }
    stop();
    const SampleBuffer* sound = SoundLibrary::get().find(stream_);
    // An unknown sound leaves the player stopped, so finished never fires for it.
    if (!sound) {
        return;
    }
    AudioDevice& device = AudioDevice::get();
    audible_ = false;
    if (ensure_channel()) {
        // The volume first: a muted sound must not start loud for a buffer.
        device.set_channel_volume(channel_, db_to_mix_volume(volume_db_));
        audible_ = device.play(channel_, stream_, loop_);
    }
    // Read by _tick only when the device did not start the sound.
    silent_left_ = sound->duration();
    playing_ = true;
}

void AudioStreamPlayer::stop() {
    if (playing_ && audible_) {
        AudioDevice::get().halt(channel_);
    }
    playing_ = false;
    audible_ = false;
}

void AudioStreamPlayer::set_volume_db(double db) {
    volume_db_ = db;
    if (playing_ && audible_) {
        AudioDevice::get().set_channel_volume(channel_, db_to_mix_volume(db));
    }
}

void AudioStreamPlayer::on_tree_entered() {
    get_tree()->register_ticker(TickPhase::Timers, this);
}

void AudioStreamPlayer::_tick(TickPhase phase, double delta) {
    if (phase != TickPhase::Timers || !playing_ || loop_) {
        return;
    }
    bool ended = false;
    if (audible_) {
        ended = !AudioDevice::get().is_channel_playing(channel_);
    } else {
        silent_left_ -= delta;
        // Taking 0.1 from 1.0 ten times leaves about 1.4e-16, which without the tolerance would
        // delay the end by a tick.
        ended = silent_left_ <= 1e-9;  // frame steps do not add up exactly
    }
    if (ended) {
        // Cleared before the signal, since clearing afterwards would cancel a play() made by a
        // listener.
        playing_ = false;
        audible_ = false;
        finished.emit();  // a listener may play again right here
    }
}

}  // namespace kv
