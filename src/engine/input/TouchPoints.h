#pragma once

#include <map>
#include <optional>

#include "engine/core/Vec2.h"
#include "engine/input/InputEvent.h"

namespace kv {

/// The fingers now down for a two-finger gesture (pinch to zoom, two-finger
/// pan): fingers 0 and 1 only, each with its last position in whatever frame
/// the caller maps touches into. Feed it the touch events that reach the
/// gesture's owner; it remembers presses and drags and forgets releases.
class TouchPoints {
  public:
    static constexpr int MAX_FINGERS = 2;

    /// Takes one touch of finger 0 or 1 at `point`; false for other fingers and events.
    bool feed(const InputEvent& touch, Vec2 point);
    bool is_down(int finger) const { return points_.count(finger) != 0; }
    bool both_down() const { return points_.size() == MAX_FINGERS; }
    std::size_t count() const { return points_.size(); }
    /// The finger's last position, or nothing when it is up.
    std::optional<Vec2> position(int finger) const;
    /// Distance between the two fingers (0 unless both are down).
    float distance() const;
    /// The lowest finger still down, if any.
    std::optional<int> first_down() const;
    void clear() { points_.clear(); }

  private:
    std::map<int, Vec2> points_;
};

}  // namespace kv
