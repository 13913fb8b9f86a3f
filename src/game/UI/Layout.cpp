/*
 * Walks a layout table in order, so a path listed twice keeps its last values; the assertion's
 * result guards place, which therefore gets a real control and never reads the path.
 */
#include "game/UI/Layout.h"

#include "engine/core/Assert.h"
#include "engine/ui/Control.h"

namespace kv {

void Layout::apply(Control& root, std::span<const LayoutElement> table) {
    for (const LayoutElement& e : table) {
        auto* control = root.get_node_as<Control>(e.path);
        if (KV_ASSERT(control, "layout of '{}': no control '{}'", root.get_name(), e.path)) {
            place(*control, e);
        }
    }
}

void Layout::place(Control& control, const LayoutElement& e) {
    control.set_anchors(e.anchors[0], e.anchors[1], e.anchors[2], e.anchors[3]);
    control.set_margins(e.margins[0], e.margins[1], e.margins[2], e.margins[3]);
}

}  // namespace kv
