/*
 * Builds the settings panel of an editor item: showing it pauses the scene tree, and hiding it
 * resumes the tree through a short timer. add_slider puts together the title, slider and value
 * rows that the items fill their panels with.
 */
#include "game/Editor/ItemsIndicators/ItemPanel.h"

#include "engine/scene/SceneTree.h"
#include "engine/ui/HSlider.h"
#include "engine/ui/Label.h"

namespace kv {

ItemPanel::ItemPanel(std::string name) : PopupPanel(std::move(name)) {
    set_pause_mode(PauseMode::Process);
    about_to_show.connect([this] {
        if (SceneTree* tree = get_tree()) {
            tree->set_paused(true);
        }
    });
    popup_hide.connect([this] {
        if (SceneTree* tree = get_tree()) {
            // The tree outlives the panel: resume even when the panel is freed meanwhile.
            tree->create_timer(RESUME_DELAY, true)->timeout.connect([tree] {
                tree->set_paused(false);
            });
        }
    });
}

// Returns the slider so that the caller can connect value_changed. As the value is set before any
// such connection exists, building a row does not run the caller's handler. The value label is not
// linked to the slider here, so that handler has to rewrite its text.
HSlider* ItemPanel::add_slider(Control& parent, const std::string& title,
                               const std::string& slider_name, const std::string& value_name,
                               double lo, double hi, double step, double value,
                               const std::string& value_text) {
    parent.add_child(std::make_unique<Label>(slider_name + "Title", title));
    auto* slider = parent.add_child(std::make_unique<HSlider>(slider_name));
    slider->set_min(lo);
    slider->set_max(hi);
    slider->set_step(step);
    slider->set_value(value);
    auto* shown = parent.add_child(std::make_unique<Label>(value_name, value_text));
    shown->set_align(HAlign::Center);
    shown->set_valign(VAlign::Center);
    return slider;
}

}  // namespace kv
