#include "game/UI/PausePopup/PausePopupPlayerLevels.h"

#include "engine/ui/TextureButton.h"
#include "game/Global/UIHandler.h"
#include "game/UI/UIButtons.h"

namespace kv {

PausePopupPlayerLevels::PausePopupPlayerLevels(std::string name) : PausePopup(std::move(name)) {
    Control* panel = dialog();
    for (const char* gone : {"Left", "Levels", "Right"}) {
        if (Node* button = panel->find_child(gone)) {
            panel->remove_child(button);
        }
    }
    auto* editor = UIButtons::add_icon(*panel, "Editor", "ui/edit", 110.0f);
    editor->set_position({245.0f, 510.0f});
    UIButtons::on_press(
        *editor, *this,
        [this] {
            if (UIHandler* ui = UIHandler::of(*this)) {
                ui->run_editor_window(level_id);
            }
        },
        true);
}

}  // namespace kv
