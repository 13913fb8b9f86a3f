/*
 * Decides when children are laid out and leaves the placing to the derived _sort. Resizes, changed
 * child minimums and a per-frame comparison of the visible children all lead to sort_children.
 * `sorting_` blocks the notifications that placing children sends back. Derived classes place each
 * child through fit_child, which applies its size flags.
 */
#include "engine/ui/Container.h"

#include "engine/scene/SceneTree.h"

namespace kv {

Container::Container(std::string name) : Control(std::move(name)) {
    set_mouse_filter(MouseFilter::Pass);
    tree_entered.connect(sigc::mem_fun(*this, &Container::on_entered));
    tree_exiting.connect(sigc::mem_fun(*this, &Container::on_exiting));
}

void Container::on_entered() {
    frame_connection_ =
        get_tree()->process_frame.connect(sigc::mem_fun(*this, &Container::on_frame));
    sort_children();
}

void Container::on_exiting() {
    // Drops the link to the tree being left; on_entered makes a new one on the next entry.
    frame_connection_.disconnect();
}

void Container::on_frame() {
    std::vector<NodeId> now;
    for (const Control* c : layout_children()) {
        now.push_back(c->get_id());
    }
    // Comparing ids in order catches children added, removed, shown, hidden or reordered since the
    // last sort.
    if (now != sorted_children_) {
        minimum_size_changed();  // the parent may need to make room
        sort_children();
    }
}

void Container::sort_children() {
    if (sorting_) {
        return;
    }
    sorting_ = true;
    // Recorded before placing, so the next on_frame finds no difference and does not sort again.
    sorted_children_.clear();
    for (const Control* c : layout_children()) {
        sorted_children_.push_back(c->get_id());
    }
    _sort();
    sorting_ = false;
}

void Container::_child_minimum_size_changed() {
    if (sorting_) {
        return;  // our own layout is settling the child
    }
    // Announced first: this container may grow to its new minimum before the children are placed
    // in it.
    minimum_size_changed();
    sort_children();
}

std::vector<Control*> Container::layout_children() const {
    std::vector<Control*> out;
    for (Node* n : get_children()) {
        if (auto* c = node_cast<Control>(n); c && c->is_visible()) {
            out.push_back(c);
        }
    }
    return out;
}

void Container::fit_child_in_rect(Control* child, Rect2 cell) {
    fit_child(child, cell, child->get_h_size_flags(), child->get_v_size_flags());
}

void Container::fit_child(Control* child, Rect2 cell, int h_flags, int v_flags) {
    const Vec2 min = child->get_combined_minimum_size();
    Rect2 r = cell;
    auto place = [&](int flags, float cell_pos, float cell_size, float min_size, float& pos,
                     float& size) {
        // FILL wins over the shrink flags. For a cell at 10 of size 100 and a minimum of 40, FILL
        // gives 10 and 100, SHRINK_CENTER starts at 40, SHRINK_END at 70, and neither at 10.
        if (flags & size_flags::FILL) {
            pos = cell_pos;
            size = cell_size;
            return;
        }
        size = min_size;
        if (flags & size_flags::SHRINK_CENTER) {
            pos = cell_pos + (cell_size - min_size) * 0.5f;
        } else if (flags & size_flags::SHRINK_END) {
            pos = cell_pos + cell_size - min_size;
        } else {
            pos = cell_pos;
        }
    };
    place(h_flags, cell.position.x, cell.size.x, min.x, r.position.x, r.size.x);
    place(v_flags, cell.position.y, cell.size.y, min.y, r.position.y, r.size.y);
    // set_rect raises the size to the child's minimum, so a child in too small a cell overflows it
    // to the right or below.
    child->set_rect(r);
}

}  // namespace kv
