/*
 * Places a node on its parent path's curve. Each setter stores its value and calls
 * update_position, which wraps the stored offset, samples the curve and writes the inherited
 * position and rotation. Only one of offset_ and fraction_ is current, as by_fraction_ tells, and
 * the other is derived from the curve's length on request.
 */
#include "engine/scene/PathFollow2D.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/scene/Path2D.h"

namespace kv {

void PathFollow2D::set_offset(float offset) {
    if (!std::isfinite(offset)) {
        log_warn("PathFollow2D '{}': refused offset {}", get_name(), offset);
        return;
    }
    offset_ = offset;
    by_fraction_ = false;
    update_position();
}

float PathFollow2D::get_offset() const {
    return by_fraction_ ? fraction_ * path_length() : offset_;
}

void PathFollow2D::set_unit_offset(float fraction) {
    if (!std::isfinite(fraction)) {
        log_warn("PathFollow2D '{}': refused unit offset {}", get_name(), fraction);
        return;
    }
    fraction_ = fraction;
    by_fraction_ = true;
    update_position();
}

float PathFollow2D::get_unit_offset() const {
    if (by_fraction_) {
        return fraction_;
    }
    const float length = path_length();
    // A missing path or a curve of zero length reports 0 instead of dividing by zero.
    return length > 0.0f ? offset_ / length : 0.0f;
}

void PathFollow2D::set_loop(bool loop) {
    loop_ = loop;
    update_position();
}

void PathFollow2D::set_rotate(bool rotate) {
    rotate_ = rotate;
    update_position();
}

Path2D* PathFollow2D::get_path_node() const {
    return node_cast<Path2D>(get_parent());
}

float PathFollow2D::path_length() const {
    const Path2D* path = get_path_node();
    return path ? path->get_curve().get_baked_length() : 0.0f;
}

void PathFollow2D::wrap() {
    if (!loop_) {
        return;
    }
    if (by_fraction_) {
        // With looping on, 1.25 becomes 0.25 and -0.25 becomes 0.75.
        fraction_ = static_cast<float>(fposmod(fraction_, 1.0));
        return;
    }
    const float length = path_length();
    if (length > 0.0f) {
        offset_ = static_cast<float>(fposmod(offset_, length));
        if (offset_ >= length) {
            offset_ = 0.0f;  // a tiny negative offset rounds up to the length itself
        }
    }
}

void PathFollow2D::update_position() {
    wrap();  // the curve may have changed length since the offset was set
    const Path2D* path = get_path_node();
    if (!path || path->get_curve().get_point_count() == 0) {
        return;
    }
    const Curve2D& curve = path->get_curve();
    const float length = curve.get_baked_length();
    float at = get_offset();
    // A tiny negative fraction can round to 1.0 in wrap(), which makes the offset the full length;
    // wrapping again brings it to the start.
    if (loop_ && length > 0.0f) {
        at = static_cast<float>(fposmod(at, length));
    }
    set_position(curve.sample_baked(at));
    if (rotate_) {
        const Vec2 dir = curve.tangent_baked(at);
        // A zero tangent has no direction, so the follower keeps its last rotation.
        if (dir != Vec2{}) {
            set_rotation(dir.angle());
        }
    }
}

}  // namespace kv
