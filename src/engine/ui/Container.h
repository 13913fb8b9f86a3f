#pragma once

#include <vector>

#include "engine/ui/Control.h"

namespace kv {

/// A control that places its children itself. It lays them out when a
/// child's minimum size changes, when it is resized, at the start of a frame
/// after children were added, removed, shown or hidden (so they settle by
/// the next draw), and whenever `sort_children` is called. Hidden children
/// take no room.
class Container : public Control {
  public:
    explicit Container(std::string name = "Container");

    /// Lays the children out now.
    void sort_children();

  protected:
    /// Places the children (called by sort_children; never re-entered).
    virtual void _sort() = 0;
    /// Visible Control children, in order.
    std::vector<Control*> layout_children() const;
    /// Puts `child` in `cell` according to its size flags.
    static void fit_child_in_rect(Control* child, Rect2 cell);
    /// The same with the size flags given (e.g. FILL along a box's line).
    static void fit_child(Control* child, Rect2 cell, int h_flags, int v_flags);

    void _resized() override { sort_children(); }
    void _child_minimum_size_changed() override;

  private:
    void on_entered();
    void on_exiting();
    void on_frame();

    bool sorting_ = false;
    std::vector<NodeId> sorted_children_;  // the visible children at the last sort
    sigc::connection frame_connection_;
};

}  // namespace kv
