#include "game/Editor/LevelListItem.h"

#include "engine/input/ScreenKeyboard.h"
#include "engine/ui/Button.h"
#include "engine/ui/LineEdit.h"
#include "game/Global/UIHandler.h"

namespace kv {

LevelListItem::LevelListItem(std::string level_id, const std::string& name)
    : Control("LevelListItem"), id(std::move(level_id)) {
    set_size({600.0f, HEIGHT});
    auto* field = make_child<LineEdit>("LevelName");
    field->set_text(name);
    field->set_max_length(64);
    field->set_position({10.0f, 20.0f});
    field->set_size({330.0f, 70.0f});
    auto* edit_btn = make_child<Button>("Edit", "Edit");
    edit_btn->set_position({350.0f, 20.0f});
    edit_btn->set_size({120.0f, 70.0f});
    auto* delete_btn = make_child<Button>("Delete", "Delete");
    delete_btn->set_position({480.0f, 20.0f});
    delete_btn->set_size({120.0f, 70.0f});
}

void LevelListItem::_ready() {
    Control::_ready();
    auto click = [this] {
        if (UIHandler* ui = UIHandler::of(*this)) {
            ui->play_basic_click_sound();
        }
    };
    get_node_as<Button>("Edit")->pressed.connect([this, click] {
        click();
        edit.emit(id);
    });
    get_node_as<Button>("Delete")->pressed.connect([this, click] {
        click();
        delete_request.emit(id);
    });
    get_node_as<LineEdit>("LevelName")->text_entered.connect([this](const std::string& text) {
        if (text.empty()) {
            return;
        }
        ScreenKeyboard::hide();
        rename.emit(id, text);
    });
}

}  // namespace kv
