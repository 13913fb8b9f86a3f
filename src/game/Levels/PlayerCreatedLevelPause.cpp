/*
 * Builds a column of four buttons in the popup's content and gives each an action on the
 * UIHandler. Resume and the back request share resume_level(), so both leave the pause in the same
 * way.
 */
#include "game/Levels/PlayerCreatedLevelPause.h"

#include "engine/scene/SceneTree.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "game/Global/UIHandler.h"
#include "game/UI/UITheme.h"

namespace kv {

PlayerCreatedLevelPause::PlayerCreatedLevelPause() : Popup("PausePopupPlayerLevels") {
    Control* box = content();
    auto* title = box->make_child<Label>("Title", "Paused");
    title->set_style(UITheme::get().title);
    title->set_position({0.0f, 300.0f});
    title->set_size({720.0f, 120.0f});
    float y = 460.0f;
    // The first pair names its type so that the list's element type can be deduced. Each `name` is
    // also the node name that _ready() looks up. The rows start at y = 460, 570, 680 and 790,
    // which leaves 20 between buttons 90 high.
    for (const auto& [name, text] : {std::pair{"Resume", "Resume"},
                                     {"Restart", "Restart"},
                                     {"Editor", "Back to the editor"},
                                     {"Home", "Home"}}) {
        auto* b = box->make_child<Button>(name, text);
        b->set_position({160.0f, y});
        b->set_size({400.0f, 90.0f});
        y += 110.0f;
    }
}

void PlayerCreatedLevelPause::_ready() {
    Popup::_ready();
    // Plays the click sound before the action; without a UIHandler neither happens.
    auto on = [this](const char* name, auto action) {
        get_node_as<Button>(std::string("Content/") + name)->pressed.connect([this, action] {
            if (UIHandler* ui = UIHandler::of(*this)) {
                ui->play_basic_click_sound();
                action(*ui);
            }
        });
    };
    on("Resume", [this](UIHandler&) { resume_level(); });
    on("Restart", [](UIHandler& ui) { ui.replay_current_level(); });
    on("Editor", [this](UIHandler& ui) { ui.run_editor_window(level_id); });
    on("Home", [](UIHandler& ui) { ui.back_to_home(); });
}

void PlayerCreatedLevelPause::resume_level() {
    if (UIHandler* ui = UIHandler::of(*this)) {
        ui->hide_pause_popup();
    }
    // Unpausing does not depend on the UIHandler, so the tree runs again even when there is none
    // to hide the popup.
    if (SceneTree* tree = get_tree()) {
        tree->set_paused(false);
    }
}

bool PlayerCreatedLevelPause::on_back_request() {
    resume_level();
    return true;
}

}  // namespace kv
