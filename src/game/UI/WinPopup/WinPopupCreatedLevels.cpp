#include "game/UI/WinPopup/WinPopupCreatedLevels.h"

#include "game/Global/UIHandler.h"
#include "game/UI/Layout.h"
#include "game/UI/UIButtons.h"

namespace kv {

namespace {

constexpr LayoutElement LAYOUT[] = {
    {"Content/PopUp/PopUpDialog/Edit", {0.0f, 0.0f, 0.0f, 0.0f}, {400.0f, 600.0f, 510.0f, 710.0f}},
};

}  // namespace

WinPopupCreatedLevels::WinPopupCreatedLevels(std::string name) : WinPopup(std::move(name)) {
    // Shown long after the level started: the show animation is its entrance.
    slides_in = false;
    Control* panel = dialog();
    // There is no next level after a created one.
    if (Node* next = panel->find_child("NextLevel")) {
        panel->remove_child(next);
    }
    UIButtons::on_press(
        *UIButtons::add_icon(*panel, "Edit", "ui/edit", 110.0f), *this,
        [this] {
            UIHandler* ui = UIHandler::of(*this);
            if (ui && !level_id.empty()) {
                ui->run_editor_window(level_id);
            }
        },
        true);
    Layout::apply(*this, LAYOUT);
}

void WinPopupCreatedLevels::on_restart() {
    if (UIHandler* ui = UIHandler::of(*this)) {
        ui->replay_current_level();
    }
}

}  // namespace kv
