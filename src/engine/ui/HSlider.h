#pragma once

#include "engine/ui/Slider.h"

namespace kv {

/// A horizontal slider: minimum at the left.
class HSlider : public Slider {
  public:
    explicit HSlider(std::string name = "HSlider")
        : Slider(Orientation::Horizontal, std::move(name)) {}
};

}  // namespace kv
