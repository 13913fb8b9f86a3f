/*
 * Tracks two fingers in a map whose keys are the fingers now down: a release erases its entry, and
 * the queries read only the map.
 */
#include "engine/input/TouchPoints.h"

namespace kv {

bool TouchPoints::feed(const InputEvent& touch, Vec2 point) {
    if (!touch.is_touch() || touch.finger < 0 || touch.finger >= MAX_FINGERS) {
        return false;
    }
    if (touch.type == InputEvent::Type::TouchRelease) {
        points_.erase(touch.finger);
    } else {
        points_[touch.finger] = point;
    }
    return true;
}

std::optional<Vec2> TouchPoints::position(int finger) const {
    auto it = points_.find(finger);
    if (it == points_.end()) {
        return std::nullopt;
    }
    return it->second;
}

float TouchPoints::distance() const {
    if (!both_down()) {
        return 0.0f;
    }
    // feed admits only keys 0 and 1, so two entries mean that both lookups succeed.
    return points_.at(0).distance_to(points_.at(1));
}

std::optional<int> TouchPoints::first_down() const {
    if (points_.empty()) {
        return std::nullopt;
    }
    // The map is ordered by finger, so its first key is the lowest.
    return points_.begin()->first;
}

}  // namespace kv
