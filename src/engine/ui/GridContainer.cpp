/*
 * Lays children out as a table. measure() reduces their combined minimum sizes to column widths
 * and row heights; get_minimum_size() adds these up and _sort() walks them to place the children,
 * so both agree on the cells.
 */
#include "engine/ui/GridContainer.h"

#include <algorithm>
#include <numeric>

namespace kv {

GridContainer::GridContainer(std::string name) : Container(std::move(name)) {}

void GridContainer::set_columns(int columns) {
    columns_ = std::max(1, columns);
    minimum_size_changed();
    sort_children();
}

void GridContainer::set_separation(float h, float v) {
    h_sep_ = h;
    v_sep_ = v;
    minimum_size_changed();
    sort_children();
}

void GridContainer::measure(std::vector<float>& widths, std::vector<float>& heights) const {
    const auto children = layout_children();
    const int n = static_cast<int>(children.size());
    // With fewer children than columns, the unused columns get no width and add no separation.
    widths.assign(std::min(n, columns_), 0.0f);
    // Division rounded up: 7 children in 3 columns give (7 + 2) / 3 = 3 rows.
    heights.assign((n + columns_ - 1) / columns_, 0.0f);
    for (int i = 0; i < n; ++i) {
        const Vec2 m = children[i]->get_combined_minimum_size();
        widths[i % columns_] = std::max(widths[i % columns_], m.x);
        heights[i / columns_] = std::max(heights[i / columns_], m.y);
    }
}

Vec2 GridContainer::get_minimum_size() const {
    std::vector<float> w, h;
    measure(w, h);
    // Without children, the unsigned `size() - 1` below would wrap around.
    if (w.empty()) {
        return {};
    }
    return {std::accumulate(w.begin(), w.end(), 0.0f) + h_sep_ * (w.size() - 1),
            std::accumulate(h.begin(), h.end(), 0.0f) + v_sep_ * (h.size() - 1)};
}

void GridContainer::_sort() {
    std::vector<float> w, h;
    measure(w, h);
    const auto children = layout_children();
    float y = 0.0f;
    for (std::size_t row = 0; row < h.size(); ++row) {
        float x = 0.0f;
        for (std::size_t col = 0; col < w.size(); ++col) {
            const std::size_t i = row * columns_ + col;
            // The last row may be only partly filled.
            if (i >= children.size()) {
                break;
            }
            // Cells keep their measured sizes; space beyond the minimum is not shared out.
            fit_child_in_rect(children[i], {x, y, w[col], h[row]});
            x += w[col] + h_sep_;
        }
        y += h[row] + v_sep_;
    }
}

}  // namespace kv
