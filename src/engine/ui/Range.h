#pragma once

#include <sigc++/sigc++.h>

#include "engine/ui/Control.h"

namespace kv {

/// A value between `min_value` and `max_value`, snapped to multiples of
/// `step` counted from the minimum (step 0: any value) and then kept inside
/// the bounds. `value_changed(value)` fires on every change of the value.
class Range : public Control {
  public:
    explicit Range(std::string name = "Range");

    double get_value() const { return value_; }
    /// Clamps and snaps `v`; emits `value_changed` when the value changes.
    void set_value(double v);
    /// Clamps and snaps `v` without `value_changed`: a control set to show a value it
    /// did not choose (as `BaseButton::set_pressed_no_signal`).
    void set_value_no_signal(double v) { value_ = snapped(v); }
    double get_min() const { return min_; }
    void set_min(double min);
    double get_max() const { return max_; }
    void set_max(double max);
    double get_step() const { return step_; }
    void set_step(double step);
    /// Where the value sits between the bounds, 0..1.
    double get_as_ratio() const;
    void set_as_ratio(double ratio);

    sigc::signal<void(double)> value_changed;

  private:
    double snapped(double v) const;

    double min_ = 0.0;
    double max_ = 100.0;
    double step_ = 1.0;
    double value_ = 0.0;
};

}  // namespace kv
