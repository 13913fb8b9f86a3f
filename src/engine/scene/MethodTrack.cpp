#include "engine/scene/MethodTrack.h"

#include <algorithm>

#include "engine/scene/Node.h"

namespace kv {

MethodTrack& MethodTrack::key(double time, Call call) {
    if (!call) {
        return *this;
    }
    auto it = std::upper_bound(keys_.begin(), keys_.end(), time,
                               [](double t, const Key& k) { return t < k.time; });
    keys_.insert(it, {time, std::move(call)});
    return *this;
}

void MethodTrack::fire(Node& target, double from, double to, bool include_from) const {
    const NodeId id = target.get_id();
    // Positions are sums of frame deltas: a key counts as reached a hair early, so that
    // 30 frames of 1/60 s reach the key at 0.5 s, and is then not reached again.
    constexpr double EPS = 1e-9;
    auto in_span = [&](double t) {
        if (from <= to) {
            return (include_from ? t >= from - EPS : t > from + EPS) && t <= to + EPS;
        }
        return (include_from ? t <= from + EPS : t < from - EPS) && t >= to - EPS;
    };
    // Copy the calls first: a call may free the target (and with it nothing here),
    // or rebuild the animation that owns this track.
    std::vector<Call> due;
    for (const Key& k : keys_) {
        if (in_span(k.time)) {
            due.push_back(k.call);
        }
    }
    if (from > to) {
        std::reverse(due.begin(), due.end());
    }
    for (const Call& call : due) {
        Node* live = id.resolve();
        if (!live) {
            return;
        }
        call(*live);
    }
}

}  // namespace kv
