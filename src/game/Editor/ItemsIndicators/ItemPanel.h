#pragma once

#include <string>

#include "engine/ui/PopupPanel.h"

namespace kv {

class HSlider;

/// An editor item's settings panel: the game tree pauses just before it shows
/// (the canvas and the items stand still, the panel's own controls keep
/// working) and resumes 0.01 s after it hides, by a timer that runs while paused.
/// Its controls are placed by the item's layout table, like the screens' elements.
class ItemPanel : public PopupPanel {
  public:
    static constexpr double RESUME_DELAY = 0.01;

    explicit ItemPanel(std::string name = "Panel");

    /// A titled slider with the label that shows its value beside it: the children
    /// "<slider_name>Title", `slider_name` and `value_name` of `parent`, which the
    /// item's layout table places. `value_text` is what the label shows until the
    /// slider moves.
    static HSlider* add_slider(Control& parent, const std::string& title,
                               const std::string& slider_name, const std::string& value_name,
                               double lo, double hi, double step, double value,
                               const std::string& value_text);
};

}  // namespace kv
