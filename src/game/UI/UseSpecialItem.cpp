/*
 * Builds one tray button in its default look, then dresses it once from the owned record. The
 * constructor can't read the record because super_item_key is set after it, so _ready does; there
 * is no later refresh, and a changed quantity does not reach the label by itself. Presses only
 * report the key: nothing is spent here.
 */
#include "game/UI/UseSpecialItem.h"

#include <cmath>

#include "engine/ui/Label.h"
#include "engine/ui/TextureButton.h"
#include "game/Global/Global.h"
#include "game/Global/UITheme.h"
#include "game/UI/Layout.h"
#include "game/UI/UIButtons.h"

namespace kv {

namespace {

constexpr float BUTTON_SIZE = 78.0f;
// The button spans 6 to 84 and the label 84 to 129, one unit short of the tray's 130.
constexpr float TOP = 6.0f;

/// The open tray shows only its top 130 units above the screen's (or the banner's) edge:
/// the button and its count both stand inside them.
constexpr LayoutElement LAYOUT[] = {
    {"Use", {0.5f, 0.0f, 0.5f, 0.0f}, {-BUTTON_SIZE / 2, TOP, BUTTON_SIZE / 2, TOP + BUTTON_SIZE}},
    {"Label", {0.0f, 0.0f, 1.0f, 0.0f}, {0.0f, TOP + BUTTON_SIZE, 0.0f, 129.0f}},
};

}  // namespace

UseSpecialItem::UseSpecialItem(std::string name) : Control(std::move(name)) {
    set_mouse_filter(MouseFilter::Ignore);
    set_custom_minimum_size({WIDTH, HEIGHT});
    set_size({WIDTH, HEIGHT});
    auto* use = UIButtons::add_icon(*this, "Use", "Buttons/bulb", BUTTON_SIZE);
    make_child<Label>("Label", "0")->set_style(UITheme::get().number);
    // Reads the key at the press, not at construction, when it is still empty.
    UIButtons::on_press(*use, *this, [this] { use_special_item(super_item_key); });
    Layout::apply(*this, LAYOUT);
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
    // A quantity that is absent or not a number counts as 0 and disables the button.
    const auto qte_it = record->find("qte");
    const double qte = qte_it != record->end() && qte_it->is_number() ? qte_it->get<double>() : 0.0;
    if (use && qte == 0.0) {
        use->set_disabled(true);
    }
    get_node<Label>("Label").set_text(std::to_string(static_cast<long long>(std::floor(qte))));
}

}  // namespace kv
