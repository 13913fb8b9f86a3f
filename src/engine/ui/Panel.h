#pragma once

#include "engine/ui/Control.h"

namespace kv {

/// A rounded card behind other controls: fill, border ring, corner radius
/// and a soft drop shadow. It takes the pointer (presses on it do not fall
/// through to the game).
class Panel : public Control {
  public:
    explicit Panel(std::string name = "Panel");

    Color get_fill_color() const { return fill_; }
    void set_fill_color(Color c) { fill_ = c; }
    Color get_border_color() const { return border_; }
    void set_border_color(Color c) { border_ = c; }
    float get_border_width() const { return border_width_; }
    void set_border_width(float w) { border_width_ = w; }
    float get_corner_radius() const { return radius_; }
    void set_corner_radius(float r) { radius_ = r; }

    void _draw(Canvas& canvas) override;

  private:
    Color fill_;
    Color border_;
    float border_width_ = 4.0f;
    float radius_;
};

}  // namespace kv
