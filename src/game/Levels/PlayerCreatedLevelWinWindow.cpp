/*
 * Builds a hidden win window whose buttons lead to the editor or restart the level. The star text
 * is filled in by play_show_animation(), which also reveals the window and pauses the tree, so
 * `stars_number` has to be set before that call. Despite its name, that method shows the window at
 * once.
 */
#include "game/Levels/PlayerCreatedLevelWinWindow.h"

#include "engine/scene/SceneTree.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "game/Global/UIHandler.h"
#include "game/UI/UITheme.h"

namespace kv {

PlayerCreatedLevelWinWindow::PlayerCreatedLevelWinWindow() : WinPopupBase("WinWindow") {
    slides_in = false;
    hide();
    Control* box = content();
    auto* title = box->make_child<Label>("Title", "Level done!");
    title->set_style(UITheme::get().title);
    title->set_anchors(0.0f, 0.3f, 1.0f, 0.3f);
    title->set_size({720.0f, 120.0f});
    // Empty until the window is shown, since the result is not known at construction.
    auto* stars = box->make_child<Label>("Stars", "");
    stars->set_style(UITheme::get().heading);
    stars->set_anchors(0.0f, 0.42f, 1.0f, 0.42f);
    stars->set_size({720.0f, 80.0f});
    auto* edit = box->make_child<Button>("Edit", "Edit");
    edit->set_anchors(0.5f, 0.55f, 0.5f, 0.55f);
    edit->set_position({110.0f, 700.0f});
    edit->set_size({230.0f, 100.0f});
    auto* replay = box->make_child<Button>("Replay", "Replay");
    replay->set_position({380.0f, 700.0f});
    replay->set_size({230.0f, 100.0f});
    // `level_id` is read at the press, so setting it after construction still opens the right
    // level.
    edit->pressed.connect([this] {
        if (UIHandler* ui = UIHandler::of(*this)) {
            ui->play_basic_click_sound();
            ui->run_editor_window(level_id);
        }
    });
    replay->pressed.connect([this] {
        if (UIHandler* ui = UIHandler::of(*this)) {
            ui->play_basic_click_sound();
            ui->replay_current_level();
        }
    });
}

void PlayerCreatedLevelWinWindow::play_show_animation() {
    // Limits the count to 0 through 3: a value of 5 reads "3 stars", and -1 reads "0 stars". Only
    // exactly 1 takes the singular.
    const std::int64_t shown = std::max<std::int64_t>(0, std::min<std::int64_t>(3, stars_number));
    get_node_as<Label>("Content/Stars")
        ->set_text(std::to_string(shown) + (shown == 1 ? " star" : " stars"));
    show();
    if (SceneTree* tree = get_tree()) {
        tree->set_paused(true);
    }
}

}  // namespace kv
