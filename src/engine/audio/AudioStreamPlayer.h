#pragma once

#include <sigc++/sigc++.h>
#include <string>

#include "engine/scene/Node.h"

namespace kv {

class SceneTree;

/// Plays one sound of the SoundLibrary by name. Volume is in decibels (0 dB
/// is the sound as made; -80 dB or lower is silence). `finished` fires once
/// when the sound reaches its end, on the game thread at the end-of-frame
/// timer phase, even while the tree is paused; `stop()` is not an end and
/// fires nothing. Without a sound output the player times the sound
/// silently, so the game behaves the same.
class AudioStreamPlayer : public Node {
  public:
    explicit AudioStreamPlayer(std::string name = "AudioStreamPlayer");
    ~AudioStreamPlayer() override;

    /// Chooses the sound by name ("click", "win", "coin", "shutter", "engine", "explosion", …).
    void set_stream(const std::string& sound_name) { stream_ = sound_name; }
    const std::string& get_stream() const { return stream_; }
    /// Plays from the start (restarting when already playing). Needs the tree.
    void play();
    /// Silences it at once; no `finished`.
    void stop();
    bool is_playing() const { return playing_; }
    void set_volume_db(double db);
    double get_volume_db() const { return volume_db_; }
    /// Repeats without end (no `finished`) until stopped.
    void set_loop(bool loop) { loop_ = loop; }
    bool is_looping() const { return loop_; }

    /// Stops every player of `tree` that is playing, except `keep` (may be null).
    /// Returns how many were stopped.
    static int stop_all(SceneTree& tree, const AudioStreamPlayer* keep = nullptr);

    /// Mixer volume 0..Mixer::MAX_VOLUME for a level in decibels.
    static int db_to_mix_volume(double db);

    void _tick(TickPhase phase, double delta) override;

    sigc::signal<void()> finished;

  private:
    void on_tree_entered();
    bool ensure_channel();
    void release_channel();

    std::string stream_;
    double volume_db_ = 0.0;
    bool loop_ = false;
    bool playing_ = false;
    bool audible_ = false;      // playing through the device (else timed silently)
    double silent_left_ = 0.0;  // seconds, when not audible
    int channel_ = -1;
    unsigned channel_generation_ = 0;
};

}  // namespace kv
