#include "game/Editor/LevelListItem.h"

#include "engine/input/ScreenKeyboard.h"
#include "engine/ui/Button.h"
#include "engine/ui/ConfirmButton.h"
#include "engine/ui/LineEdit.h"
#include "game/Documents/LevelDocumentReader.h"
#include "game/UI/UIButtons.h"

namespace kv {

LevelListItem::LevelListItem(std::string level_id, const std::string& name)
    : HBoxContainer("LevelListItem"), id(std::move(level_id)) {
    set_custom_minimum_size({0.0f, HEIGHT});
    set_separation(10.0f);
    auto* field = make_child<LineEdit>("LevelName");
    field->set_text(name);
    // Every code point may take four bytes: a name the field takes always fits the
    // document's limit on a level's name, whatever it is written in.
    field->set_max_length(static_cast<int>(LevelDocumentReader::MAX_TEXT_LENGTH / 4));
    field->set_h_size_flags(size_flags::FILL | size_flags::EXPAND);
    // Smaller captions leave the name its room: a level's default name is its date.
    auto* edit_btn = make_child<Button>("Edit", "Edit");
    auto* delete_btn = make_child<ConfirmButton>("Delete", "Delete", CONFIRM_DELETE);
    edit_btn->set_font_size(BUTTON_FONT_SIZE);
    delete_btn->set_font_size(BUTTON_FONT_SIZE);
    for (Control* c : {static_cast<Control*>(field), static_cast<Control*>(edit_btn),
                       static_cast<Control*>(delete_btn)}) {
        c->set_custom_minimum_size({c == field ? 0.0f : 120.0f, CONTROL_HEIGHT});
        c->set_v_size_flags(size_flags::SHRINK_CENTER);
    }
}

void LevelListItem::_ready() {
    HBoxContainer::_ready();
    UIButtons::on_press(*get_node_as<Button>("Edit"), *this, [this] { edit.emit(id); });
    // A level is gone for good once deleted: the first press asks, the second deletes.
    auto& delete_btn = get_node<ConfirmButton>("Delete");
    delete_btn.pressed.connect([this] { UIButtons::click(*this); });
    delete_btn.confirmed.connect([this] { delete_request.emit(id); });
    get_node<LineEdit>("LevelName").text_entered.connect([this](const std::string& text) {
        // Spaces around a name are dropped: a name of spaces only would show as none.
        const auto first = text.find_first_not_of(" \t");
        if (first == std::string::npos) {
            return;
        }
        ScreenKeyboard::hide();
        rename.emit(id, text.substr(first, text.find_last_not_of(" \t") - first + 1));
    });
}

}  // namespace kv
