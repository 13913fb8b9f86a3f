/*
 * Advances a list of tracks in the Tweens phase, each either feeding eased progress to a setter or
 * running a callback after a delay. While _tick() walks the list, additions go to incoming_ and
 * ended tracks are only flagged, so indexes and references stay valid; both are settled after the
 * loop. User code runs inside that loop and may cancel tracks, add more or destroy the tween, so
 * the tween's own id is checked afterwards.
 */
#include "engine/scene/Tween.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/scene/SceneTree.h"

namespace kv {

namespace {

double non_negative(double v) {
    return v > 0.0 ? v : 0.0;  // also maps NaN to 0
}

}  // namespace

void Tween::_enter_tree() {
    get_tree()->register_ticker(TickPhase::Tweens, this);
}

void Tween::add_value_track(Node* target, const std::string& key,
                            std::function<void(double, bool)> apply, double duration, Trans trans,
                            Ease ease, double delay, bool owned_by_tween) {
    if (!target && !owned_by_tween) {
        log_warn("Tween '{}': interpolation without a target ignored", get_name());
        return;
    }
    Track track;
    track.target = target ? target->get_id() : NodeId{};
    track.owned_by_tween = owned_by_tween;
    track.key = key;
    track.apply = std::move(apply);
    track.duration = non_negative(duration);
    track.delay = non_negative(delay);
    track.trans = trans;
    track.ease = ease;
    add_track(std::move(track));
}

void Tween::interpolate_callback(Node* target, double delay, std::function<void()> callback,
                                 std::string key) {
    if (!callback) {
        return;
    }
    Track track;
    track.target = target ? target->get_id() : NodeId{};
    // Without a target the track belongs to the tween, so target_alive() does not drop it for its
    // unset id.
    track.owned_by_tween = target == nullptr;
    track.key = std::move(key);
    track.callback = std::move(callback);
    track.delay = non_negative(delay);
    add_track(std::move(track));
}

void Tween::add_track(Track track) {
    (ticking_ ? incoming_ : tracks_).push_back(std::move(track));
}

bool Tween::start() {
    // Erasing during a tick would shift the elements _tick() is indexing, so ended tracks then
    // stay until its loop is over.
    if (!ticking_) {
        std::erase_if(tracks_, [](const Track& t) { return t.ended; });
    }
    active_ = get_track_count() > 0;
    if (active_ && get_tree()) {
        get_tree()->register_ticker(TickPhase::Tweens, this);  // in case _enter_tree was overridden
    }
    return active_;
}

void Tween::stop_all() {
    for (Track& t : tracks_) {
        t.ended = true;
    }
    incoming_.clear();
    if (!ticking_) {
        tracks_.clear();
    }
    // Unless start() is called again, a _tick() in progress now leaves its loop and does not emit
    // tween_all_completed.
    active_ = false;
}

void Tween::remove_all() {
    stop_all();
}

void Tween::remove(Node* target, const std::string& key) {
    if (!target) {
        return;
    }
    const NodeId id = target->get_id();
    auto matches = [&](const Track& t) { return t.target == id && (key.empty() || t.key == key); };
    for (Track& t : tracks_) {
        if (matches(t)) {
            t.ended = true;
        }
    }
    std::erase_if(incoming_, matches);
    if (!ticking_) {
        std::erase_if(tracks_, [](const Track& t) { return t.ended; });
    }
}

int Tween::get_track_count() const {
    auto live =
        std::count_if(tracks_.begin(), tracks_.end(), [](const Track& t) { return !t.ended; });
    return static_cast<int>(live + static_cast<long>(incoming_.size()));
}

double Tween::get_runtime() const {
    double longest = 0.0;
    auto consider = [&](const Track& t) {
        if (!t.ended && target_alive(t)) {
            longest = std::max(longest, t.delay + t.duration - t.elapsed);
        }
    };
    std::for_each(tracks_.begin(), tracks_.end(), consider);
    std::for_each(incoming_.begin(), incoming_.end(), consider);
    return longest;
}

bool Tween::target_alive(const Track& track) const {
    return track.owned_by_tween || track.target.resolve() != nullptr;
}

bool Tween::advance(std::size_t index, double delta) {
    // Copied up front: once user code has destroyed the tween, neither get_id() nor t may be used.
    const NodeId self = get_id();
    Track& t = tracks_[index];
    if (t.ended) {
        return true;
    }
    if (!target_alive(t)) {
        t.ended = true;  // freed target: dropped without a signal
        return true;
    }
    t.elapsed += delta;
    if (t.elapsed + 1e-9 < t.delay) {
        return true;
    }
    if (t.callback) {
        t.ended = true;
        t.callback();
    } else {
        const double local = t.elapsed - t.delay;
        // With delay 0.5 and duration 1, elapsed 0.75 gives local 0.25, a quarter of the way
        // before easing. A zero duration is last at once, which also keeps the division below from
        // running.
        const bool last = t.duration <= 0.0 || local + 1e-9 >= t.duration;
        const double p = last ? 1.0 : Easing::ease(t.trans, t.ease, local / t.duration);
        t.apply(p, last);
        if (self.resolve() != this) {
            return false;
        }
        if (t.ended || !last) {
            return true;  // cancelled by its own step, or still running
        }
        t.ended = true;
    }
    if (self.resolve() != this) {
        return false;
    }
    tween_completed.emit(t.target.resolve(), t.key);
    return self.resolve() == this;
}

void Tween::_tick(TickPhase phase, double delta) {
    if (phase != TickPhase::Tweens || !active_ || !can_process()) {
        return;
    }
    const double step = delta * speed_scale_;
    const std::size_t count = tracks_.size();
    ticking_ = true;
    for (std::size_t i = 0; i < count && active_; ++i) {
        // On false, ticking_ and the vectors are gone with the tween, so no member may be touched
        // on the way out.
        if (!advance(i, step)) {
            return;  // a callback destroyed this tween
        }
    }
    ticking_ = false;
    std::erase_if(tracks_, [](const Track& t) { return t.ended; });
    // Tracks added by callbacks join before the empty test, so a callback that chains another
    // track keeps the tween active and holds back the completion signal.
    std::move(incoming_.begin(), incoming_.end(), std::back_inserter(tracks_));
    incoming_.clear();
    if (active_ && tracks_.empty()) {
        // Cleared before emitting, so a handler can add tracks and call start() again.
        active_ = false;
        tween_all_completed.emit();
    }
}

}  // namespace kv
