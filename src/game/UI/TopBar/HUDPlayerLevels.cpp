#include "game/UI/TopBar/HUDPlayerLevels.h"

#include "engine/ui/TextureButton.h"
#include "game/Global/UIHandler.h"
#include "game/UI/Layout.h"
#include "game/UI/UIButtons.h"

namespace kv {

namespace {

/// A created level has no number: the star bar takes the caption's place between the
/// pause and restart buttons, and the way back to the editor stands under restart.
constexpr LayoutElement LAYOUT[] = {
    {"StarsProgress", {0.5f, 0.0f, 0.5f, 0.0f}, {-165.0f, 39.0f, 165.0f, 97.0f}},
    {"BackToEditor", {1.0f, 0.0f, 1.0f, 0.0f}, {-116.0f, 136.0f, -20.0f, 232.0f}},
};

}  // namespace

HUDPlayerLevels::HUDPlayerLevels(std::string name) : HUD(std::move(name)) {
    get_node<CanvasItem>("Level").hide();
    auto* back = UIButtons::add_icon(*this, "BackToEditor", "ui/edit", 96.0f);
    Layout::apply(*this, LAYOUT);
    UIButtons::on_press(*back, *this, [this] {
        if (UIHandler* ui = UIHandler::of(*this)) {
            ui->run_editor_window(level_id);
        }
    });
}

Json HUDPlayerLevels::get_owned_special_items() const {
    Json owned = HUD::get_owned_special_items();
    owned.erase("bulb");
    return owned;
}

void HUDPlayerLevels::on_pause_pressed() {
    if (UIHandler* ui = UIHandler::of(*this)) {
        ui->show_pause_popup_for_user_levels(level_id);
    }
}

}  // namespace kv
