#pragma once

#include "engine/ui/Slider.h"

namespace kv {

/// A vertical slider: minimum at the bottom.
class VSlider : public Slider {
  public:
    explicit VSlider(std::string name = "VSlider")
        : Slider(Orientation::Vertical, std::move(name)) {}
};

}  // namespace kv
