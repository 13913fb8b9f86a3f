#pragma once

#include <sigc++/sigc++.h>
#include <string>

#include "engine/ui/Control.h"

namespace kv {

/// "UI/UseSpecialItem": one button of the HUD's tray, for one owned super item. On
/// entering, it takes the owned record of `super_item_key`: the "Use" button's pictures
/// by the record's "file" ("Assets/Imgs/Buttons/<file>_normal.png", "_pressed",
/// "_disabled"), disabled at quantity 0, and the quantity in "Label". Without a record
/// it keeps its default look. A press clicks, then emits `use_special_item(key)`.
class UseSpecialItem : public Control {
  public:
    static constexpr float WIDTH = 117.5f;
    static constexpr float HEIGHT = 200.0f;

    explicit UseSpecialItem(std::string name = "UseSpecialItem");

    /// "bulb" or "freez"; set before the button enters the tray.
    std::string super_item_key;

    sigc::signal<void(const std::string&)> use_special_item;

    void _ready() override;
};

}  // namespace kv
