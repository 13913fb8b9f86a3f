#pragma once

#include <algorithm>
#include <functional>
#include <type_traits>
#include <vector>

#include "engine/scene/AnimationTrack.h"
#include "engine/scene/Easing.h"
#include "engine/scene/Tween.h"

namespace kv {

/// Keyframes of one value (double, float, int, bool, Vec2 or Color) set on a node
/// through a setter. Between two keys the value blends with the earlier key's easing
/// (linear by default); before the first key it holds the first value, after the last
/// key the last. A discrete track (always so for bool) jumps at each key instead.
template <class T>
class ValueTrack : public AnimationTrack {
  public:
    using Setter = std::function<void(Node&, const T&)>;

    ValueTrack(NodePath path, Setter setter)
        : AnimationTrack(std::move(path)), setter_(std::move(setter)) {}

    /// Adds (or replaces) the key at `time`; returns the track for chaining.
    ValueTrack& key(double time, T value, Trans trans = Trans::Linear, Ease ease = Ease::InOut) {
        auto it =
            std::find_if(keys_.begin(), keys_.end(), [&](const Key& k) { return k.time >= time; });
        if (it != keys_.end() && it->time == time) {
            *it = {time, value, trans, ease};
        } else {
            keys_.insert(it, {time, value, trans, ease});
        }
        return *this;
    }
    /// Jump from key to key instead of blending.
    ValueTrack& set_discrete(bool discrete) {
        discrete_ = discrete;
        return *this;
    }
    int get_key_count() const { return static_cast<int>(keys_.size()); }

    /// The track's value at `time` (T{} without keys).
    T value_at(double time) const {
        if (keys_.empty()) {
            return T{};
        }
        if (time <= keys_.front().time) {
            return keys_.front().value;
        }
        auto next =
            std::find_if(keys_.begin(), keys_.end(), [&](const Key& k) { return k.time > time; });
        if (next == keys_.end()) {
            return keys_.back().value;
        }
        const Key& prev = *(next - 1);
        if constexpr (std::is_same_v<T, bool>) {
            return prev.value;
        } else {
            if (discrete_) {
                return prev.value;
            }
            const double span = next->time - prev.time;
            const double p = Easing::ease(prev.trans, prev.ease, (time - prev.time) / span);
            return Tween::lerp_value<T>(prev.value, next->value, p);
        }
    }

    void apply(Node& target, double time) const override {
        if (!keys_.empty()) {
            setter_(target, value_at(time));
        }
    }

  private:
    struct Key {
        double time;
        T value;
        Trans trans;
        Ease ease;
    };

    Setter setter_;
    std::vector<Key> keys_;
    bool discrete_ = false;
};

}  // namespace kv
