/*
 * Reworks the dialog that PausePopup's constructor has just built: it takes out three buttons and
 * adds one that opens the editor on level_id.
 */
#include "game/UI/PausePopup/PausePopupPlayerLevels.h"

#include "engine/ui/TextureButton.h"
#include "game/Global/UIHandler.h"
#include "game/UI/Layout.h"
#include "game/UI/UIButtons.h"

namespace kv {

namespace {

// In the level-selection button's place.
constexpr LayoutElement LAYOUT[] = {
    {"Content/Dialog/Editor", {0.5f, 0.0f, 0.5f, 0.0f}, {-55.0f, 510.0f, 55.0f, 620.0f}},
};

}  // namespace

PausePopupPlayerLevels::PausePopupPlayerLevels(std::string name) : PausePopup(std::move(name)) {
    Control* panel = dialog();
    // They can go only now, because the base constructor's layout table needs them in place;
    // PausePopup::_ready later finds no arrows and skips them.
    for (const char* gone : {"Left", "Levels", "Right"}) {
        if (Node* button = panel->find_child(gone)) {
            panel->remove_child(button);
        }
    }
    UIButtons::on_press(
        *UIButtons::add_icon(*panel, "Editor", "ui/edit", 110.0f), *this,
        [this] {
            if (UIHandler* ui = UIHandler::of(*this)) {
                ui->run_editor_window(level_id);
            }
        },
        true);
    Layout::apply(*this, LAYOUT);
}

}  // namespace kv
