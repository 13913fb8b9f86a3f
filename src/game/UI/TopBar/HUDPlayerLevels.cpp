#include "game/UI/TopBar/HUDPlayerLevels.h"

#include "engine/ui/TextureButton.h"
#include "game/Global/UIHandler.h"
#include "game/UI/UIButtons.h"

namespace kv {

HUDPlayerLevels::HUDPlayerLevels(std::string name) : HUD(std::move(name)) {
    auto* back = UIButtons::add_icon(*this, "BackToEditor", "ui/edit", 96.0f);
    back->set_anchors(1.0f, 0.0f, 1.0f, 0.0f);
    back->set_margins(-236.0f, 20.0f, -140.0f, 116.0f);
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
