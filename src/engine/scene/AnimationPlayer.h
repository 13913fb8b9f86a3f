#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/Animation.h"
#include "engine/scene/Node.h"

namespace kv {

/// Plays named Animations on the nodes around it. Track paths start at the root node
/// (`set_root_node`, ".." — the player's parent — by default). Advances in the Tweens
/// phase of each frame, only while `can_process()` (it follows its owner's pause).
/// Each tick sets every value track at the new position, then runs the method keys
/// passed on the way. A non-looping animation ends on its last frame (values exactly
/// at the end, or at 0 backwards) and emits `animation_finished(name)`; `stop()` emits
/// nothing and leaves the values where they are.
class AnimationPlayer : public Node {
  public:
    explicit AnimationPlayer(std::string name = "AnimationPlayer") : Node(std::move(name)) {}

    /// Adds or replaces the animation `name`.
    void add_animation(const std::string& name, std::shared_ptr<Animation> animation);
    void remove_animation(const std::string& name);
    bool has_animation(const std::string& name) const { return animations_.count(name) != 0; }
    /// The animation `name`, or nullptr.
    Animation* get_animation(const std::string& name) const;

    /// Plays `name` (empty: the last one played) from the start, or from the end when
    /// `from_end`. Playing the animation that is already playing, in the same direction,
    /// carries on without restarting. An unknown name logs and changes nothing.
    void play(const std::string& name = {}, double custom_speed = 1.0, bool from_end = false);
    /// Plays `name` backwards from its end.
    void play_backwards(const std::string& name = {}) { play(name, -1.0, true); }
    /// Stops; `reset` rewinds the position to 0 (the values stay as they are).
    void stop(bool reset = true);
    bool is_playing() const { return playing_; }
    /// Name of the playing animation ("" when none is playing).
    std::string get_current_animation() const { return playing_ ? assigned_ : std::string(); }
    /// Name of the last animation played, playing or not.
    const std::string& get_assigned_animation() const { return assigned_; }
    double get_current_animation_position() const { return position_; }
    double get_current_animation_length() const;
    /// Moves to `seconds` of the current animation; `update` applies the values there now.
    void seek(double seconds, bool update = false);
    /// Time runs this many times faster (>= 0; use play_backwards to reverse).
    void set_speed_scale(double scale) { speed_scale_ = scale > 0.0 ? scale : 0.0; }
    double get_speed_scale() const { return speed_scale_; }
    /// Path (from the player) of the node that track paths start from.
    void set_root_node(const NodePath& path) {
        root_node_ = path;
        targets_.clear();
    }
    const NodePath& get_root_node() const { return root_node_; }
    /// Played once when the player becomes ready.
    void set_autoplay(const std::string& name) { autoplay_ = name; }

    sigc::signal<void(const std::string& name)> animation_started;
    sigc::signal<void(const std::string& name)> animation_finished;

    void _enter_tree() override;
    void _ready() override;
    void _tick(TickPhase phase, double delta) override;

  private:
    void apply_values(const Animation& animation);
    /// Runs the method keys from `from` to `to`; false when a call destroyed this player.
    bool fire_methods(const Animation& animation, double from, double to, bool include_from);
    Node* track_target(const AnimationTrack& track) const;
    void warn_missing_targets(const Animation& animation) const;

    std::map<std::string, std::shared_ptr<Animation>> animations_;
    std::string assigned_;
    std::string autoplay_;
    NodePath root_node_{".."};
    double position_ = 0.0;
    double speed_ = 1.0;  // signed: negative plays backwards
    double speed_scale_ = 1.0;
    bool playing_ = false;
    bool just_started_ = false;
    bool resumable_ = false;         // stopped without reset: play() carries on
    std::uint64_t play_serial_ = 0;  // bumped by play/stop, to notice calls that change course
    /// Track targets found since the tree's structure last changed (tracks play every
    /// frame; walking their paths each time was most of an animation's cost).
    mutable std::vector<std::pair<const AnimationTrack*, NodeId>> targets_;
    mutable std::uint64_t targets_serial_ = 0;
};

}  // namespace kv
