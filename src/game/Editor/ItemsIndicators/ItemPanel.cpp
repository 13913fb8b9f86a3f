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

Label* ItemPanel::add_label(Control& parent, const std::string& name, const std::string& text,
                            float x, float y, float width) {
    auto* label = parent.add_child(std::make_unique<Label>(name));
    label->set_text(text);
    label->set_position({x, y});
    label->set_size({width, 40.0f});
    return label;
}

HSlider* ItemPanel::add_slider_row(Control& parent, const std::string& title,
                                   const std::string& slider_name, const std::string& value_name,
                                   float y, double lo, double hi, double step, double value) {
    add_label(parent, slider_name + "Title", title, 20.0f, y, 300.0f);
    auto* slider = parent.add_child(std::make_unique<HSlider>(slider_name));
    slider->set_position({20.0f, y + 44.0f});
    slider->set_size({parent.get_size().x - 160.0f, 40.0f});
    slider->set_min(lo);
    slider->set_max(hi);
    slider->set_step(step);
    slider->set_value(value);
    add_label(parent, value_name, "", parent.get_size().x - 130.0f, y + 44.0f, 120.0f);
    return slider;
}

}  // namespace kv
