/*
 * Keeps a value within limits: each setter ends in set_value(), which snaps, clamps and emits only
 * on a real change.
 */
#include "engine/ui/Range.h"

#include <algorithm>
#include <cmath>

namespace kv {

Range::Range(std::string name) : Control(std::move(name)) {}

double Range::snapped(double v) const {
    // NaN or infinity leaves the value as it is.
    if (!std::isfinite(v)) {
        return value_;
    }
    if (step_ > 0.0) {
        // Steps count from the minimum. For 1 to 6 by 2, 6 rounds to 7 and is clamped back to 6.
        v = min_ + std::round((v - min_) / step_) * step_;
    }
    return std::clamp(v, min_, std::max(min_, max_));
}

void Range::set_value(double v) {
    const double s = snapped(v);
    if (s == value_) {
        return;
    }
    value_ = s;
    value_changed.emit(value_);
}

void Range::set_min(double min) {
    min_ = min;
    set_value(value_);
}

void Range::set_max(double max) {
    max_ = max;
    set_value(value_);
}

void Range::set_step(double step) {
    step_ = std::max(0.0, step);
    set_value(value_);
}

double Range::get_as_ratio() const {
    return max_ > min_ ? (value_ - min_) / (max_ - min_) : 0.0;
}

void Range::set_as_ratio(double ratio) {
    set_value(min_ + std::clamp(ratio, 0.0, 1.0) * (max_ - min_));
}

}  // namespace kv
