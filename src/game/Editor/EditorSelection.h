#pragma once

#include "engine/scene/NodeId.h"

namespace kv {

class EditorHud;
class Indicator;

/// The one selected item of the editor canvas, and the two buttons that act on it:
/// Delete (for an item the player may remove) and Edit (for an item with a settings
/// panel) show greyed out whenever they would do nothing.
class EditorSelection {
  public:
    /// The controls whose Delete and Edit it enables (set once, before the first select).
    void attach(EditorHud& hud) { hud_ = &hud; }

    Indicator* get() const;
    /// A placed item: its taps select it from now on.
    void watch(Indicator& item);
    /// An item asked to be selected (true) or let go (false).
    void on_item_clicked(Indicator* item, bool state);
    void select(Indicator* item);
    /// Lets the selected item go (nothing when none is).
    void clear();
    /// Delete: removes the selected item when it may go.
    void remove();
    /// Edit: opens the selected item's settings when it has them.
    void show_settings();
    /// Whether Delete may remove `item` (the start point, the target and members stay).
    static bool can_delete(const Indicator& item);

  private:
    void enable_buttons(const Indicator* item);

    EditorHud* hud_ = nullptr;
    NodeRef<Indicator> selected_;
};

}  // namespace kv
