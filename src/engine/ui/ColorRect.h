#pragma once

#include "engine/ui/Control.h"

namespace kv {

/// A plain filled rectangle (backdrops, dimming behind popups). Takes the pointer.
class ColorRect : public Control {
  public:
    explicit ColorRect(std::string name = "ColorRect", Color color = colors::WHITE)
        : Control(std::move(name)), color_(color) {}

    Color get_color() const { return color_; }
    void set_color(Color c) { color_ = c; }

    void _draw(Canvas& canvas) override;

  private:
    Color color_;
};

}  // namespace kv
