#pragma once

#include <string>

#include "engine/scene/Node2D.h"

namespace kv {

class Path2D;

/// A child of a Path2D that stands on its curve at an arc offset (units along
/// the curve) or a unit offset (fraction of the curve's length); the one set
/// last is kept, so a fraction stays a fraction if the curve changes. With
/// `loop` on, offsets wrap around the length in both directions; with it off,
/// the value is kept as given (so callers can see it run past an end) and the
/// follower stands at the nearest end. With `rotate` on, the follower's rotation
/// follows the curve's direction. Outside a Path2D, or on an empty curve, the
/// follower keeps its own position.
class PathFollow2D : public Node2D {
  public:
    explicit PathFollow2D(std::string name = "PathFollow2D") : Node2D(std::move(name)) {}

    /// Arc offset, design units along the curve (wrapped when looping).
    void set_offset(float offset);
    float get_offset() const;
    /// Fraction of the curve's length (wrapped into [0, 1) when looping).
    void set_unit_offset(float fraction);
    float get_unit_offset() const;

    void set_loop(bool loop);
    bool has_loop() const { return loop_; }
    void set_rotate(bool rotate);
    bool is_rotating() const { return rotate_; }

    /// The Path2D parent, or nullptr.
    Path2D* get_path_node() const;
    /// Re-wraps the offset and moves the follower onto its curve point (and
    /// direction when rotating).
    void update_position();

    void _enter_tree() override { update_position(); }

  private:
    float path_length() const;
    void wrap();

    float offset_ = 0.0f;
    float fraction_ = 0.0f;
    bool by_fraction_ = false;
    bool loop_ = true;
    bool rotate_ = true;
};

}  // namespace kv
