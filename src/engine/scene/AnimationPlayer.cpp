/*
 * Steps a named animation along its timeline and turns each step into setter calls and method
 * calls on the nodes its tracks point at. play() chooses the animation, direction and starting
 * point; _tick() then moves position_, sets values through apply_values() and runs passed keys
 * through fire_methods(). Both find their nodes with track_target(), which caches them. A called
 * method may stop, restart or destroy the player in the middle of a tick, so _tick() checks
 * play_serial_ and the player's node id before going on.
 */
#include "engine/scene/AnimationPlayer.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/scene/SceneTree.h"

namespace kv {

void AnimationPlayer::add_animation(const std::string& name, std::shared_ptr<Animation> animation) {
    if (!animation) {
        log_warn("AnimationPlayer '{}': animation '{}' is empty", get_name(), name);
        return;
    }
    // Replacing the animation being played does not stop it: the next tick looks the name up again
    // and carries on from the same position in the new content.
    animations_[name] = std::move(animation);
    targets_.clear();  // the tracks of a replaced animation may be freed
}

void AnimationPlayer::remove_animation(const std::string& name) {
    if (name == assigned_) {
        stop();
    }
    animations_.erase(name);
    // The cache is searched by track address, so an entry left behind by a freed track could match
    // a new one allocated at the same place.
    targets_.clear();
}

Animation* AnimationPlayer::get_animation(const std::string& name) const {
    auto it = animations_.find(name);
    return it == animations_.end() ? nullptr : it->second.get();
}

double AnimationPlayer::get_current_animation_length() const {
    Animation* a = get_animation(assigned_);
    return a ? a->get_length() : 0.0;
}

void AnimationPlayer::play(const std::string& name, double custom_speed, bool from_end) {
    const std::string wanted = name.empty() ? assigned_ : name;
    Animation* animation = get_animation(wanted);
    if (!animation) {
        log_warn("AnimationPlayer '{}': no animation '{}'", get_name(), wanted);
        return;
    }
    const double speed = custom_speed == 0.0 ? 1.0 : custom_speed;
    const bool same = wanted == assigned_;
    if (playing_ && same && (speed < 0.0) == (speed_ < 0.0)) {
        speed_ = speed;
        return;
    }
    // resumable_ is set by stop(false) alone, and the direction must match too. Stopped at 0.4 of
    // a 1.0 s animation, play() goes on from 0.4, but play_backwards() starts at 1.0.
    const bool resume = same && resumable_ && (speed < 0.0) == (speed_ < 0.0);
    ++play_serial_;
    assigned_ = wanted;
    speed_ = speed;
    playing_ = true;
    resumable_ = false;
    if (!resume) {
        position_ = from_end ? animation->get_length() : 0.0;
        just_started_ = true;
    }
    if (SceneTree* tree = get_tree()) {
        tree->register_ticker(TickPhase::Tweens, this);  // in case _enter_tree was overridden
    }
    warn_missing_targets(*animation);
    animation_started.emit(wanted);
}

void AnimationPlayer::stop(bool reset) {
    ++play_serial_;
    playing_ = false;
    just_started_ = false;
    resumable_ = !reset;
    if (reset) {
        position_ = 0.0;
    }
}

void AnimationPlayer::seek(double seconds, bool update) {
    Animation* animation = get_animation(assigned_);
    if (!animation) {
        return;
    }
    position_ = std::clamp(seconds, 0.0, animation->get_length());
    if (update) {
        apply_values(*animation);
    }
}

void AnimationPlayer::_enter_tree() {
    get_tree()->register_ticker(TickPhase::Tweens, this);
}

void AnimationPlayer::_ready() {
    if (!autoplay_.empty()) {
        play(autoplay_);
    }
}

Node* AnimationPlayer::track_target(const AnimationTrack& track) const {
    // Bounded by what a few animations' tracks need between two changes of the tree.
    constexpr std::size_t KEPT_TARGETS = 64;
    if (targets_serial_ != Node::structure_serial() || targets_.size() >= KEPT_TARGETS) {
        targets_.clear();
        targets_serial_ = Node::structure_serial();
    }
    for (const auto& [kept, id] : targets_) {
        if (kept == &track) {
            return id.resolve();
        }
    }
    Node* root = get_node_or_null(root_node_);
    Node* target = root ? root->get_node_or_null(track.get_path()) : nullptr;
    // A miss is stored as well, so an absent node is not searched for again until the cache is
    // cleared.
    targets_.emplace_back(&track, target ? target->get_id() : NodeId{});
    return target;
}

void AnimationPlayer::warn_missing_targets(const Animation& animation) const {
    if (!is_inside_tree()) {
        return;
    }
    for (int i = 0; i < animation.get_track_count(); ++i) {
        const AnimationTrack& track = animation.get_track(i);
        if (!track_target(track)) {
            // The key leaves out the animation's name, so animations of this player that lack the
            // same node share one warning.
            log_once(LogLevel::Warning, get_path() + "|" + track.get_path().to_string(),
                     fmt::format("AnimationPlayer '{}': no node '{}' for a track of '{}'",
                                 get_name(), track.get_path().to_string(), assigned_));
        }
    }
}

// seek() comes through here as well, and since method tracks are skipped, jumping over a key does
// not run it.
void AnimationPlayer::apply_values(const Animation& animation) {
    for (int i = 0; i < animation.get_track_count(); ++i) {
        const AnimationTrack& track = animation.get_track(i);
        if (track.calls_methods()) {
            continue;
        }
        if (Node* target = track_target(track)) {
            track.apply(*target, position_);
        }
    }
}

bool AnimationPlayer::fire_methods(const Animation& animation, double from, double to,
                                   bool include_from) {
    // Taken before any call, because a method may delete this player. Comparing the resolved id
    // with `this` reads no member, and false makes _tick() return without touching the object.
    const NodeId self = get_id();
    for (int i = 0; i < animation.get_track_count(); ++i) {
        const AnimationTrack& track = animation.get_track(i);
        if (!track.calls_methods()) {
            continue;
        }
        if (Node* target = track_target(track)) {
            track.fire(*target, from, to, include_from);
            if (self.resolve() != this) {
                return false;
            }
        }
    }
    return true;
}

void AnimationPlayer::_tick(TickPhase phase, double delta) {
    if (phase != TickPhase::Tweens || !playing_ || !can_process()) {
        return;
    }
    // Keep the animation alive even if a call replaces or removes it.
    auto found = animations_.find(assigned_);
    if (found == animations_.end()) {
        playing_ = false;
        return;
    }
    std::shared_ptr<Animation> animation = found->second;
    const std::string name = assigned_;
    const std::uint64_t serial = play_serial_;
    const double length = animation->get_length();
    const double from = position_;
    // The first tick after a fresh start includes its starting point, so a key at 0.0 runs. Later
    // ticks leave it out, since the previous tick already ran keys at that time.
    const bool include_from = just_started_;
    just_started_ = false;
    const bool forward = speed_ >= 0.0;
    double to = from + delta * speed_ * speed_scale_;

    bool finished = false;
    bool wrapped = false;
    constexpr double EPS = 1e-9;  // frame deltas add up a hair short of round times
    if (animation->has_loop()) {
        // With length 1.0, a step from 0.9 to 1.1 wraps to 0.1; backwards, 0.1 to -0.1 becomes
        // 0.9. A result within EPS of the end snaps to 0.0.
        if (to >= length - EPS || to < -EPS) {
            wrapped = true;
            to = std::fmod(to, length);
            if (to < 0.0) {
                to += length;
            }
            if (to >= length - EPS) {
                to = 0.0;
            }
        }
    } else if (forward ? to >= length - EPS : to <= EPS) {
        to = forward ? length : 0.0;
        finished = true;
    }

    position_ = to;
    apply_values(*animation);
    bool alive;
    // A wrapped step covers two spans: 0.9 to 1.1 runs keys after 0.9 up to 1.0, then those from
    // 0.0 through 0.1. If a call in the first span plays or stops, the second is skipped.
    if (wrapped) {
        const double end = forward ? length : 0.0;
        const double start = forward ? 0.0 : length;
        alive = fire_methods(*animation, from, end, include_from) &&
                (play_serial_ != serial || fire_methods(*animation, start, to, true));
    } else {
        alive = fire_methods(*animation, from, to, include_from);
    }
    if (!alive || play_serial_ != serial || !finished) {
        return;  // destroyed, changed course from a call, or still running
    }
    // Cleared before the signal, so a handler that starts another animation is not undone here.
    playing_ = false;
    animation_finished.emit(name);
}

}  // namespace kv
