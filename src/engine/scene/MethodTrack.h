#pragma once

#include <functional>
#include <vector>

#include "engine/scene/AnimationTrack.h"

namespace kv {

/// Calls made at key times on the track's node, in key order (reverse order when the
/// animation plays backwards). A call whose node is not of the expected class is skipped.
class MethodTrack : public AnimationTrack {
  public:
    using Call = std::function<void(Node&)>;

    explicit MethodTrack(NodePath path) : AnimationTrack(std::move(path)) {}

    /// Adds a call at `time`; calls at the same time run in the order added.
    MethodTrack& key(double time, Call call);
    /// Adds a call of `method` (no arguments) at `time`.
    template <class N>
    MethodTrack& key(double time, void (N::*method)()) {
        return key(time, [method](Node& n) {
            if (auto* target = node_cast<N>(&n)) {
                (target->*method)();
            }
        });
    }
    int get_key_count() const { return static_cast<int>(keys_.size()); }

    void fire(Node& target, double from, double to, bool include_from) const override;
    bool calls_methods() const override { return true; }

  private:
    struct Key {
        double time;
        Call call;
    };
    std::vector<Key> keys_;
};

}  // namespace kv
