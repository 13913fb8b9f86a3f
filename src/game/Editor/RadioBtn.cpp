#include "game/Editor/RadioBtn.h"

#include <algorithm>

#include "engine/ui/TextureButton.h"
#include "game/Global/Global.h"

namespace kv {

namespace {
constexpr float BUTTON = 96.0f;
constexpr Color ACTIVE_TINT = Color::hex(0x7fd0ff);
}  // namespace

const std::vector<RadioBtn::Tool>& RadioBtn::tools() {
    static const std::vector<Tool> list = {
        {"BH1", Actions::BH1, "Assets/Imgs/Massive/black_hole.png", ""},
        {"OB", Actions::OB, "Assets/Imgs/Editor/orbiting_system.png", "1"},
        {"StarGateEntry", Actions::SGE, "Assets/Imgs/StarGate/swirl_entry.png", "2"},
        {"StarGateExit1", Actions::SGEX1, "Assets/Imgs/StarGate/swirl_exit.png", "2"},
        {"StarGateExit2", Actions::SGEX2, "Assets/Imgs/StarGate/swirl_exit2.png", "2"},
        {"Rotate", Actions::ROTATE, "Assets/Imgs/Editor/rotate.png", ""},
    };
    return list;
}

RadioBtn::RadioBtn() : Control("RadioBtn") {
    set_mouse_filter(MouseFilter::Ignore);
    float x = 0.0f;
    for (const Tool& tool : tools()) {
        auto* b = make_child<TextureButton>(tool.button);
        b->set_normal_texture(tool.picture);
        b->set_pressed_texture(tool.picture);
        b->set_disabled_texture(tool.picture);
        b->set_expand(true);
        b->set_keep_aspect(true);
        b->set_position({x, 0.0f});
        b->set_size({BUTTON, BUTTON});
        const Actions chosen = tool.action;
        b->pressed.connect([this, chosen] { choose(chosen); });
        x += BUTTON + 12.0f;
    }
    set_size({x, BUTTON});
}

TextureButton* RadioBtn::button(const std::string& name) const {
    return get_node_as<TextureButton>(name);
}

void RadioBtn::_ready() {
    Control::_ready();
    if (Global* global = Global::of(*this)) {
        for (const auto& key : global->game_state.get_unlocked_levels_group()) {
            if (key.is_string()) {
                unlocked_groups.push_back(key.get<std::string>());
            }
        }
    }
    reset_buttons();
}

void RadioBtn::reset_buttons() {
    for (const Tool& tool : tools()) {
        TextureButton* b = button(tool.button);
        b->set_disabled(false);
        b->set_self_modulate(Color{1, 1, 1, 1});
        b->set_disabled_texture(tool.picture);
        const bool locked =
            *tool.needs_group != '\0' && std::find(unlocked_groups.begin(), unlocked_groups.end(),
                                                   tool.needs_group) == unlocked_groups.end();
        if (locked) {
            b->set_disabled_texture("Assets/Imgs/Editor/unkown_editor_item.png");
            b->set_disabled(true);
        }
    }
}

void RadioBtn::choose(Actions tool) {
    auto it = std::find_if(tools().begin(), tools().end(),
                           [tool](const Tool& t) { return t.action == tool; });
    if (it == tools().end() || button(it->button)->is_disabled()) {
        return;
    }
    action.emit(tool);
    reset_buttons();
    TextureButton* b = button(it->button);
    b->set_disabled(true);
    b->set_self_modulate(ACTIVE_TINT);
}

}  // namespace kv
