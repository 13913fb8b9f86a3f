#pragma once

#include "engine/ui/Range.h"

namespace kv {

/// A rounded bar filled left to right by its value (0..100 by default, any
/// fraction), optionally with the percentage written on it.
class ProgressBar : public Range {
  public:
    explicit ProgressBar(std::string name = "ProgressBar");

    bool is_percent_visible() const { return percent_visible_; }
    void set_percent_visible(bool v) { percent_visible_ = v; }
    void set_fill_color(Color c) { fill_ = c; }
    Color get_fill_color() const { return fill_; }

    Vec2 get_minimum_size() const override { return {40.0f, 26.0f}; }
    void _draw(Canvas& canvas) override;

  private:
    bool percent_visible_ = false;
    Color fill_;
};

}  // namespace kv
