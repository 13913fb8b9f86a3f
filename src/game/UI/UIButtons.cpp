/*
 * Makes picture buttons and wires presses so that the click sound comes before the action.
 */
#include "game/UI/UIButtons.h"

#include "engine/core/Signals.h"
#include "engine/ui/TextureButton.h"
#include "game/Global/UIHandler.h"

namespace kv {

TextureButton* UIButtons::add_icon(Control& parent, const std::string& name, const std::string& art,
                                   float size) {
    auto* button = parent.make_child<TextureButton>(name);
    // With art "ui/close" the base is "Assets/Imgs/ui/close", and the three files add their state
    // suffix to it.
    const std::string base = "Assets/Imgs/" + art;
    button->set_normal_texture(base + "_normal.png");
    button->set_pressed_texture(base + "_pressed.png");
    button->set_disabled_texture(base + "_disabled.png");
    button->set_expand(true);
    button->set_keep_aspect(true);
    button->set_size({size, size});
    button->set_pivot_offset({size / 2.0f, size / 2.0f});
    return button;
}

sigc::connection UIButtons::on_press(BaseButton& button, const Node& owner,
                                     std::function<void()> action, bool once) {
    // Holds the owner by reference, so both connections below must end with it: track_obj does
    // that for the lasting one, connect_once is handed the owner for the other.
    auto act = [&owner, action = std::move(action)] {
        click(owner);
        action();
    };
    if (once) {
        return connect_once(button.pressed, owner, std::move(act));
    }
    return button.pressed.connect(sigc::track_obj(std::move(act), owner));
}

void UIButtons::click(const Node& owner) {
    if (UIHandler* ui = UIHandler::of(owner)) {
        ui->play_basic_click_sound();
    }
}

}  // namespace kv
