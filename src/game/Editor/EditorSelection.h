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
    /// An item asked to be selected (true) or let go (false).
    void on_item_clicked(Indicator* item, bool state);
    void select(Indicator* item);
    /// Lets the selected item go (nothing when none is).
    void clear();
    /// Whether Delete may remove `item` (the start point, the target and members stay).
    static bool can_delete(const Indicator& item);

  private:
    void enable_buttons(const Indicator* item);

    EditorHud* hud_ = nullptr;
    NodeRef<Indicator> selected_;
};

}  // namespace kv
