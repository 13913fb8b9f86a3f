#pragma once

#include <span>

namespace kv {

class Control;

/// One named element of a screen's layout: the child at `path` (relative to the
/// screen or popup root) gets these anchors (fractions of its parent's rectangle:
/// left, top, right, bottom) and margins (design units from those anchors).
struct LayoutElement {
    const char* path;
    float anchors[4];
    float margins[4];
};

/// Screens place their elements from a table instead of absolute positions, so the
/// same screen fits 720 × 1280 and 720 × 1560 (and wider) windows:
///
///     static constexpr LayoutElement LAYOUT[] = {
///         {"Title", {0.5f, 0.0f, 0.5f, 0.0f}, {-300, 120, 300, 220}},
///         {"PlayBtn", {0.5f, 1.0f, 0.5f, 1.0f}, {-150, -420, 150, -270}},
///     };
///     Layout::apply(*this, LAYOUT);  // at the end of the constructor
///
/// Anchored controls follow their parent when the window changes size.
class Layout {
  public:
    /// Applies every element of `table` under `root`. A path that names no control is a
    /// mistake in the table (KV_ASSERT: stops debug builds and tests; release skips it).
    static void apply(Control& root, std::span<const LayoutElement> table);
    /// Gives `control` itself the anchors and margins of `element` (its path unused):
    /// for the top control of a layout whose parent is no control.
    static void place(Control& control, const LayoutElement& element);
};

}  // namespace kv
