#pragma once

#include <string>
#include <vector>

#include "engine/core/Vec2.h"
#include "engine/scene/Curve2D.h"

namespace kv {

class Node2D;
class Path2D;
class PathFollow2D;

/// The orbit rules shared by the orbiting systems: the sampled ellipse an
/// orbiter travels on and its vis-viva speed. Units: design units in the
/// system's own (unrotated) frame; speeds in path units per second before the
/// speed factor.
class OrbitPath {
  public:
    /// The closed polyline of the ellipse with semi-axes `a` (x) and `b` (y),
    /// sampled at every whole x: the +y half from left to right, the −y half
    /// from right to left, then the closing point (−a, 0). `b` ≤ 0 means b = a.
    /// Increasing arc offsets run counter-clockwise on screen. A non-finite or
    /// negative `a` gives the single point (0, 0).
    static std::vector<Vec2> ellipse_points(double a, double b);
    /// The same points as a curve of straight segments (open: the polyline closes itself).
    static Curve2D ellipse_curve(double a, double b);
    /// √(G × |mass| × (2 ÷ r − 1 ÷ a)). Where that is undefined (r ≥ 2a, r or a
    /// not positive, non-finite input) the orbiter stands still: 0.
    static double speed(double mass, double r, double a);
    /// −1 (clockwise) or 1; the unset 0, and anything else, reads as clockwise.
    static int direction(int revolving_direction) { return revolving_direction == 1 ? 1 : -1; }
    /// Moves `follower` along its path by direction × speed(mass, r, a) × delta ×
    /// velocity_multiplier.
    static void advance(PathFollow2D& follower, double mass, double r, double a, double delta,
                        double velocity_multiplier, int revolving_direction);

    /// An orbit made for one orbiter of a system.
    struct Attached {
        double a = 0.0;
        Path2D* orbit = nullptr;
        PathFollow2D* follower = nullptr;
    };
    /// Gives `orbiter` (a child of `system`) its orbit: a = its distance from the
    /// system's origin, the path "Orbit<suffix>" added as the system's last
    /// child, and a follower "PathFollow<suffix>" on it, standing where the
    /// orbiter stands until the first step.
    static Attached attach(Node2D& system, const Node2D& orbiter, double b,
                           const std::string& suffix);
};

}  // namespace kv
