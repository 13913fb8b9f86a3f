#pragma once

#include <string>

#include "engine/scene/Curve2D.h"
#include "engine/scene/Node2D.h"

namespace kv {

/// A node holding a curve in its own frame; PathFollow2D children stand on it,
/// so moving or rotating the path moves the whole curve with its followers.
class Path2D : public Node2D {
  public:
    explicit Path2D(std::string name = "Path2D") : Node2D(std::move(name)) {}

    /// The curve, editable in place. Followers pick up edits when their offset
    /// next changes, or at once through `update_followers`.
    Curve2D& get_curve() { return curve_; }
    const Curve2D& get_curve() const { return curve_; }
    /// Replaces the curve and moves every follower onto it.
    void set_curve(Curve2D curve);
    /// Places every PathFollow2D child at its offset on the present curve.
    void update_followers();

  private:
    Curve2D curve_;
};

}  // namespace kv
