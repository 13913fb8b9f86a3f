/*
 * Turns control points with handles into a polyline and answers distance queries on it. Each edit
 * only marks the bake stale; the length, point and tangent queries call bake() first, which
 * rebuilds the polyline and its running lengths together. An offset is then looked up by binary
 * search in the running lengths and blended along one straight piece. interpolate() reads the
 * control points directly, so bake() can use it while filling the caches.
 */
#include "engine/scene/Curve2D.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace kv {

namespace {

// The four weights sum to 1: at t = 0.5 they are 0.125, 0.375, 0.375 and 0.125. At t = 0 and t = 1
// just p0 or p3 is left.
Vec2 bezier(Vec2 p0, Vec2 p1, Vec2 p2, Vec2 p3, float t) {
    const float u = 1.0f - t;
    return p0 * (u * u * u) + p1 * (3.0f * u * u * t) + p2 * (3.0f * u * t * t) + p3 * (t * t * t);
}

}  // namespace

void Curve2D::add_point(Vec2 position, Vec2 in, Vec2 out, int at) {
    Point p{position, in, out};
    // With 3 points, at = 1 inserts between the first two, while 3 and -1 both append.
    if (at >= 0 && at < get_point_count()) {
        points_.insert(points_.begin() + at, p);
    } else {
        points_.push_back(p);
    }
    dirty_ = true;
}

void Curve2D::set_point_position(int index, Vec2 position) {
    if (index >= 0 && index < get_point_count()) {
        points_[index].position = position;
        dirty_ = true;
    }
}

Vec2 Curve2D::get_point_position(int index) const {
    return index >= 0 && index < get_point_count() ? points_[index].position : Vec2{};
}

void Curve2D::remove_point(int index) {
    if (index >= 0 && index < get_point_count()) {
        points_.erase(points_.begin() + index);
        dirty_ = true;
    }
}

void Curve2D::clear_points() {
    points_.clear();
    dirty_ = true;
}

void Curve2D::set_closed(bool closed) {
    closed_ = closed;
    dirty_ = true;
}

void Curve2D::set_bake_interval(float interval) {
    // A NaN would pass through std::max unchanged and reach the float-to-int cast in bake(), which
    // is undefined for it.
    if (!std::isfinite(interval)) {
        log_warn("Curve2D: refused bake interval {}", interval);
        return;
    }
    bake_interval_ = std::max(interval, 0.01f);
    dirty_ = true;
}

int Curve2D::segment_count() const {
    const int n = get_point_count();
    if (n < 2) {
        return 0;
    }
    return closed_ ? n : n - 1;
}

Vec2 Curve2D::interpolate(int index, float t) const {
    const int n = get_point_count();
    if (n == 0) {
        return {};
    }
    // A negative index gives the first point, one too large the last. A lone point has no
    // segments, so index 0 also ends here.
    if (index < 0 || index >= segment_count()) {
        return points_[std::clamp(index, 0, n - 1)].position;
    }
    const Point& a = points_[index];
    // The wrap serves the closing segment: with 4 points, segment 3 runs from point 3 to point 0.
    const Point& b = points_[(index + 1) % n];
    return bezier(a.position, a.position + a.out, b.position + b.in, b.position,
                  std::clamp(t, 0.0f, 1.0f));
}

void Curve2D::bake() const {
    if (!dirty_) {
        return;
    }
    dirty_ = false;
    baked_.clear();
    cumulative_.clear();
    if (points_.empty()) {
        return;
    }
    // Lengths are summed in doubles: orbits have hundreds of segments.
    double length = 0.0;
    // Keeps both caches the same size. The running lengths start at 0 and never fall, which the
    // binary search in find_segment() relies on.
    auto push = [&](Vec2 p) {
        if (!baked_.empty()) {
            length += static_cast<double>(baked_.back().distance_to(p));
        }
        baked_.push_back(p);
        cumulative_.push_back(static_cast<float>(length));
    };
    push(points_.front().position);
    const int n = get_point_count();
    for (int i = 0; i < segment_count(); ++i) {
        const Point& a = points_[i];
        const Point& b = points_[(i + 1) % n];
        if (a.out == Vec2{} && b.in == Vec2{}) {
            push(b.position);  // straight: exact, so offsets along polylines are exact
            continue;
        }
        // The control polygon is at least as long as the curve, so it bounds the length without
        // measuring it. A hull of 23 at interval 5 gives 5 steps; they are even in t, not in
        // length.
        const float hull =
            a.out.length() + (b.position + b.in - a.position - a.out).length() + b.in.length();
        const int steps = std::max(1, static_cast<int>(std::ceil(hull / bake_interval_)));
        // Starts at 1 because the segment's start point is already baked; the last step has t = 1
        // and lands on b.position.
        for (int k = 1; k <= steps; ++k) {
            push(interpolate(i, static_cast<float>(k) / static_cast<float>(steps)));
        }
    }
}

float Curve2D::get_baked_length() const {
    bake();
    return cumulative_.empty() ? 0.0f : cumulative_.back();
}

const std::vector<Vec2>& Curve2D::get_baked_points() const {
    bake();
    return baked_;
}

// Needs at least two baked points, or the clamp range below is invalid. With lengths {0, 5, 12},
// offset 7 gives segment 1 and local_t 2/7; offset 12 runs past the end and is clamped back to
// segment 1 with local_t 1.
int Curve2D::find_segment(float offset, float& local_t) const {
    // The segment i runs from baked point i to i + 1.
    auto it = std::upper_bound(cumulative_.begin(), cumulative_.end(), offset);
    int i = static_cast<int>(it - cumulative_.begin()) - 1;
    i = std::clamp(i, 0, static_cast<int>(cumulative_.size()) - 2);
    const float span = cumulative_[i + 1] - cumulative_[i];
    local_t = span > 0.0f ? std::clamp((offset - cumulative_[i]) / span, 0.0f, 1.0f) : 0.0f;
    return i;
}

Vec2 Curve2D::sample_baked(float offset) const {
    bake();
    if (baked_.empty()) {
        return {};
    }
    if (baked_.size() == 1 || !std::isfinite(offset)) {
        return baked_.front();
    }
    float t = 0.0f;
    const int i = find_segment(std::clamp(offset, 0.0f, cumulative_.back()), t);
    return baked_[i].linear_interpolate(baked_[i + 1], t);
}

Vec2 Curve2D::tangent_baked(float offset) const {
    bake();
    if (baked_.size() < 2) {
        return {};
    }
    float t = 0.0f;
    const int start = find_segment(std::isfinite(offset) ? offset : 0.0f, t);
    const int last = static_cast<int>(baked_.size()) - 2;
    // A repeated point has no direction: look ahead, then behind.
    for (int i = start; i <= last; ++i) {
        if (baked_[i + 1] != baked_[i]) {
            return (baked_[i + 1] - baked_[i]).normalized();
        }
    }
    // Reached when the pieces from the start to the end are all empty: lengths {0, 5, 5} at offset
    // 5 pick piece 1, and piece 0 supplies the direction.
    for (int i = start - 1; i >= 0; --i) {
        if (baked_[i + 1] != baked_[i]) {
            return (baked_[i + 1] - baked_[i]).normalized();
        }
    }
    return {};
}

}  // namespace kv
