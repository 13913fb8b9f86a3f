#pragma once

#include <string>

#include "engine/ui/PopupPanel.h"

namespace kv {

class HSlider;
class Label;

/// An editor item's settings panel: the game tree pauses just before it shows
/// (the canvas and the items stand still, the panel's own controls keep
/// working) and resumes 0.01 s after it hides, by a timer that runs while paused.
class ItemPanel : public PopupPanel {
  public:
    static constexpr double RESUME_DELAY = 0.01;

    explicit ItemPanel(std::string name = "Panel");

    /// A titled slider row at `y` under `parent` with a value label beside it (`value_name`).
    static HSlider* add_slider_row(Control& parent, const std::string& title,
                                   const std::string& slider_name, const std::string& value_name,
                                   float y, double lo, double hi, double step, double value);
    static Label* add_label(Control& parent, const std::string& name, const std::string& text,
                            float x, float y, float width);
};

}  // namespace kv
