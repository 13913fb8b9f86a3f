#pragma once

#include <vector>

#include "engine/core/Vec2.h"

namespace kv {

/// A 2D curve through control points, each with an in and an out handle
/// (offsets from the point; zero handles give straight segments). The curve is
/// baked into a polyline for arc-length queries: straight segments are kept
/// exact, curved ones are cut every `bake_interval` units. A closed curve adds
/// the segment from the last point back to the first. Offsets are arc lengths
/// from the first point, in the curve's own units.
class Curve2D {
  public:
    /// Appends a point, or inserts it before index `at` when 0 <= at < count.
    void add_point(Vec2 position, Vec2 in = {}, Vec2 out = {}, int at = -1);
    /// Out-of-range indices are ignored (set) or give (0, 0) (get).
    void set_point_position(int index, Vec2 position);
    Vec2 get_point_position(int index) const;
    void remove_point(int index);
    void clear_points();
    int get_point_count() const { return static_cast<int>(points_.size()); }

    /// Whether the curve runs from its last point back to its first.
    void set_closed(bool closed);
    bool is_closed() const { return closed_; }

    /// Length of the pieces a curved segment is cut into (at least 0.01).
    void set_bake_interval(float interval);
    float get_bake_interval() const { return bake_interval_; }

    /// Arc length of the whole baked curve (closing segment included).
    float get_baked_length() const;
    /// The baked polyline (for a closed curve it ends with the first point again).
    const std::vector<Vec2>& get_baked_points() const;
    /// The point `offset` units along the curve, clamped to its ends.
    Vec2 sample_baked(float offset) const;
    /// The point at `fraction` (0 start .. 1 end) of the length, clamped.
    Vec2 sample_fraction(float fraction) const {
        return sample_baked(fraction * get_baked_length());
    }
    /// Unit direction of travel at `offset` (zero for fewer than two distinct points).
    Vec2 tangent_baked(float offset) const;
    /// Point of segment `index` (from point index to the next) at t in [0, 1].
    Vec2 interpolate(int index, float t) const;

  private:
    struct Point {
        Vec2 position, in, out;
    };
    int segment_count() const;
    void bake() const;
    /// Index of the baked segment containing `offset` and the offset's place in it.
    int find_segment(float offset, float& local_t) const;

    std::vector<Point> points_;
    bool closed_ = false;
    float bake_interval_ = 5.0f;
    mutable bool dirty_ = true;
    mutable std::vector<Vec2> baked_;
    mutable std::vector<float> cumulative_;  ///< arc length at each baked point
};

}  // namespace kv
