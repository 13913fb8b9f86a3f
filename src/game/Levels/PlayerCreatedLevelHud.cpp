/*
 * Lays out two buttons along the top edge and connects them once the node is ready. Both handlers
 * read `level_id` when pressed, so it may be set after construction.
 */
#include "game/Levels/PlayerCreatedLevelHud.h"

#include "engine/ui/Button.h"
#include "game/Global/UIHandler.h"
#include "game/UI/Popup.h"

namespace kv {

PlayerCreatedLevelHud::PlayerCreatedLevelHud() : Control("HUD") {
    set_anchors(0.0f, 0.0f, 1.0f, 0.0f);
    // The strip spans the full width; ignoring the mouse leaves input to the buttons on it.
    set_mouse_filter(MouseFilter::Ignore);
    auto* editor = make_child<Button>("EditorBtn", "Editor");
    editor->set_position({16.0f, 16.0f});
    editor->set_size({170.0f, 80.0f});
    auto* pause = make_child<Button>("PauseBtn", "Pause");
    pause->set_position({200.0f, 16.0f});
    pause->set_size({170.0f, 80.0f});
}

void PlayerCreatedLevelHud::_ready() {
    Control::_ready();
    get_node_as<Button>("EditorBtn")->pressed.connect([this] {
        if (UIHandler* ui = UIHandler::of(*this)) {
            ui->play_basic_click_sound();
            ui->run_editor_window(level_id);
        }
    });
    get_node_as<Button>("PauseBtn")->pressed.connect([this] {
        // A press does nothing while a pause popup exists, so a second one is not opened over it.
        if (UIHandler* ui = UIHandler::of(*this); ui && !ui->pause_popup.get()) {
            ui->play_basic_click_sound();
            ui->show_pause_popup_for_user_levels(level_id);
        }
    });
}

}  // namespace kv
