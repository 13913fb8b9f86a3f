#include "game/UI/Layout.h"

#include "engine/core/Log.h"
#include "engine/ui/Control.h"

namespace kv {

int Layout::apply(Control& root, std::span<const LayoutElement> table) {
    int applied = 0;
    for (const LayoutElement& e : table) {
        auto* control = root.get_node_as<Control>(e.path);
        if (!control) {
            log_warn("layout of '{}': no control '{}'", root.get_name(), e.path);
            continue;
        }
        place(*control, e);
        ++applied;
    }
    return applied;
}

void Layout::place(Control& control, const LayoutElement& e) {
    control.set_anchors(e.anchors[0], e.anchors[1], e.anchors[2], e.anchors[3]);
    control.set_margins(e.margins[0], e.margins[1], e.margins[2], e.margins[3]);
}

}  // namespace kv
