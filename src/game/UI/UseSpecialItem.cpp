#include "game/UI/UseSpecialItem.h"

#include <cmath>

#include "engine/ui/Label.h"
#include "engine/ui/TextureButton.h"
#include "game/Global/Global.h"
#include "game/UI/UIButtons.h"
#include "game/UI/UITheme.h"

namespace kv {

namespace {
constexpr float BUTTON_SIZE = 100.0f;
}  // namespace

UseSpecialItem::UseSpecialItem(std::string name) : Control(std::move(name)) {
    set_mouse_filter(MouseFilter::Ignore);
    set_custom_minimum_size({WIDTH, HEIGHT});
    set_size({WIDTH, HEIGHT});
    auto* use = UIButtons::add_icon(*this, "Use", "Buttons/bulb", BUTTON_SIZE);
    use->set_position({(WIDTH - BUTTON_SIZE) / 2.0f, 30.0f});
    auto* label = make_child<Label>("Label", "0");
    label->set_style(UITheme::get().number);
    label->set_rect({{0.0f, 134.0f}, {WIDTH, 48.0f}});
    UIButtons::on_press(*use, *this, [this] { use_special_item(super_item_key); });
}

void UseSpecialItem::_ready() {
    Control::_ready();
    Global* global = Global::of(*this);
    const Json* record = global ? global->game_state.get_owned_super_item(super_item_key) : nullptr;
    if (!record || !record->is_object()) {
        return;
    }
    auto* use = get_node_as<TextureButton>("Use");
    const auto file_it = record->find("file");
    const std::string file =
        file_it != record->end() && file_it->is_string() ? file_it->get<std::string>() : "";
    if (use && !file.empty()) {
        const std::string base = "Assets/Imgs/Buttons/" + file;
        use->set_normal_texture(base + "_normal.png");
        use->set_pressed_texture(base + "_pressed.png");
        use->set_disabled_texture(base + "_disabled.png");
    }
    const auto qte_it = record->find("qte");
    const double qte = qte_it != record->end() && qte_it->is_number() ? qte_it->get<double>() : 0.0;
    if (use && qte == 0.0) {
        use->set_disabled(true);
    }
    if (auto* label = get_node_as<Label>("Label")) {
        label->set_text(std::to_string(static_cast<long long>(std::floor(qte))));
    }
}

}  // namespace kv
