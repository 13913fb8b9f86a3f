#pragma once

#include <sigc++/sigc++.h>

#include "engine/ui/Panel.h"

namespace kv {

/// A Panel that starts hidden and is shown on demand. While shown, a press
/// outside it hides it (that press goes nowhere else) unless it is
/// exclusive. `popup_hide` fires whenever it goes from shown to hidden.
class PopupPanel : public Panel {
  public:
    explicit PopupPanel(std::string name = "PopupPanel");

    /// Shows it where it is.
    void popup();
    /// Shows it centred in its parent's area (the parent control, else the
    /// viewport); a non-zero `size` resizes it first.
    void popup_centered(Vec2 size = {});
    bool is_exclusive() const { return exclusive_; }
    /// Exclusive popups stay open on outside presses.
    void set_exclusive(bool e) { exclusive_ = e; }

    sigc::signal<void()> about_to_show;
    sigc::signal<void()> popup_hide;

  private:
    void on_visibility_changed();

    bool exclusive_ = false;
};

}  // namespace kv
