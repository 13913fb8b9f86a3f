#include "game/Global/ProgressNotice.h"

#include "engine/scene/SceneTree.h"
#include "engine/scene/SceneTreeTimer.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "game/Global/UITheme.h"

namespace kv {

ProgressNotice::ProgressNotice() : Control("ProgressNotice") {
    const UITheme& theme = UITheme::get();
    // Shown over paused screens too, and never in the way of a touch.
    set_pause_mode(PauseMode::Process);
    set_mouse_filter(MouseFilter::Ignore);
    auto* panel = make_child<Panel>("Panel");
    panel->set_fill_color(theme.panel);
    panel->set_border_color(theme.warm);
    panel->set_border_width(4.0f);
    panel->set_corner_radius(24.0f);
    panel->set_mouse_filter(MouseFilter::Ignore);
    auto* text = panel->make_child<Label>("Text", TEXT);
    text->set_style(theme.body);
    text->set_autowrap(true);
    text->set_mouse_filter(MouseFilter::Ignore);
    // Across the top, the panel filling it and the text inside the panel's border.
    set_anchors(0.0f, 0.0f, 1.0f, 0.0f);
    set_margins(20.0f, 20.0f, -20.0f, 210.0f);
    panel->set_anchors(0.0f, 0.0f, 1.0f, 1.0f);
    text->set_anchors(0.0f, 0.0f, 1.0f, 1.0f);
    text->set_margins(24.0f, 12.0f, -24.0f, -12.0f);
}

void ProgressNotice::_ready() {
    Control::_ready();
    const NodeId self = get_id();
    get_tree()->create_timer(SHOWN_SECONDS)->timeout.connect([self] {
        if (Node* notice = self.resolve()) {
            notice->queue_free();
        }
    });
}

}  // namespace kv
