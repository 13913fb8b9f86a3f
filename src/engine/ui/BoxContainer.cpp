/*
 * Measures and places visible children along one axis, with `vertical_` choosing which of x and y
 * that is. get_minimum_size adds up lengths and gaps, and _sort takes that total from the box's
 * size to find the room to share. Both use layout_children, so they agree on which children count.
 */
#include "engine/ui/BoxContainer.h"

#include <algorithm>

namespace kv {

namespace {
float along(Vec2 v, bool vertical) {
    return vertical ? v.y : v.x;
}
float across(Vec2 v, bool vertical) {
    return vertical ? v.x : v.y;
}
}  // namespace

BoxContainer::BoxContainer(bool vertical, std::string name)
    : Container(std::move(name)), vertical_(vertical) {}

void BoxContainer::set_separation(float s) {
    // The separation is part of the minimum size, so the change is announced before sorting;
    // alignment only moves children and needs just the sort.
    separation_ = s;
    minimum_size_changed();
    sort_children();
}

void BoxContainer::set_alignment(Alignment a) {
    alignment_ = a;
    sort_children();
}

Vec2 BoxContainer::get_minimum_size() const {
    float main = 0.0f, cross = 0.0f;
    const auto children = layout_children();
    for (const Control* c : children) {
        const Vec2 m = c->get_combined_minimum_size();
        main += along(m, vertical_);
        cross = std::max(cross, across(m, vertical_));
    }
    // The check also keeps the unsigned `size() - 1` from wrapping round when there are no
    // children.
    if (!children.empty()) {
        main += separation_ * static_cast<float>(children.size() - 1);
    }
    return vertical_ ? Vec2{cross, main} : Vec2{main, cross};
}

void BoxContainer::_sort() {
    const auto children = layout_children();
    if (children.empty()) {
        return;
    }
    const Vec2 size = get_size();
    const float needed = along(get_minimum_size(), vertical_);
    // Zero when the box is smaller than its content; children then keep their minimum lengths and
    // run past the end.
    const float spare = std::max(0.0f, along(size, vertical_) - needed);
    float ratio_sum = 0.0f;
    for (const Control* c : children) {
        const int flags = vertical_ ? c->get_v_size_flags() : c->get_h_size_flags();
        if (flags & size_flags::EXPAND) {
            ratio_sum += c->get_stretch_ratio();
        }
    }
    float pos = 0.0f;
    // Alignment matters only when no child takes a share, since expanding children use up the
    // spare room.
    if (ratio_sum == 0.0f) {
        if (alignment_ == Alignment::Center) {
            pos = spare * 0.5f;
        } else if (alignment_ == Alignment::End) {
            pos = spare;
        }
    }
    for (Control* c : children) {
        const int flags = vertical_ ? c->get_v_size_flags() : c->get_h_size_flags();
        float length = along(c->get_combined_minimum_size(), vertical_);
        if (ratio_sum > 0.0f && (flags & size_flags::EXPAND)) {
            // With 90 spare and ratios 1 and 2, the children gain 30 and 60 on top of their
            // minimums.
            length += spare * c->get_stretch_ratio() / ratio_sum;
        }
        const Rect2 cell =
            vertical_ ? Rect2{0.0f, pos, size.x, length} : Rect2{pos, 0.0f, length, size.y};
        // Along the line the cell is the child's; only the cross axis follows its flags.
        if (vertical_) {
            fit_child(c, cell, c->get_h_size_flags(), size_flags::FILL);
        } else {
            fit_child(c, cell, size_flags::FILL, c->get_v_size_flags());
        }
        pos += length + separation_;
    }
}

}  // namespace kv
