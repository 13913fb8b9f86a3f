#pragma once

#include <sigc++/sigc++.h>
#include <functional>
#include <string>

#include "engine/ui/TextureButton.h"

namespace kv {

class Control;
class Node;

/// The one way the game's screens make and wire their buttons: round picture buttons
/// from the shared art ("Assets/Imgs/<art>_normal.png", "_pressed", "_disabled"), and
/// presses that play the click sound before they act.
class UIButtons {
  public:
    /// A picture button `size` units square under `parent`.
    static TextureButton* add_icon(Control& parent, const std::string& name, const std::string& art,
                                   float size);
    /// A press plays the click sound (through the owner's UIHandler, when there is one),
    /// then runs `action`. With `once`, the first press disconnects it, so a second
    /// press during a screen switch does nothing. Never fires after `owner` is freed.
    static sigc::connection on_press(BaseButton& button, const Node& owner,
                                     std::function<void()> action, bool once = false);
    /// The click sound of the owner's UIHandler (nothing without one).
    static void click(const Node& owner);
};

}  // namespace kv
