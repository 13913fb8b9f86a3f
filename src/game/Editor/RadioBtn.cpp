/*
 * Builds a row of tool buttons from the item table with Rotate at the end, and reports the chosen
 * kind through action. The disabled state does double duty, marking both locked tools and the tool
 * in use, so reset_buttons works out every button afresh before choose marks one.
 */
#include "game/Editor/RadioBtn.h"

#include "engine/ui/TextureButton.h"
#include "game/Documents/ItemKinds.h"
#include "game/Editor/KindLocks.h"

namespace kv {

namespace {

constexpr float BUTTON = 96.0f;
constexpr Color ACTIVE_TINT = Color::hex(0x7fd0ff);
constexpr const char* ROTATE_PICTURE = "Assets/Imgs/Editor/rotate.png";
constexpr const char* LOCKED_PICTURE = "Assets/Imgs/Editor/unkown_editor_item.png";

const char* button_of(std::optional<LevelItemKind> kind) {
    return kind ? ItemKinds::of(*kind).tool : RadioBtn::ROTATE;
}

}  // namespace

RadioBtn::RadioBtn() : Control("RadioBtn") {
    set_mouse_filter(MouseFilter::Ignore);
    float x = 0.0f;
    auto add = [&](const char* name, const char* picture, std::optional<LevelItemKind> kind) {
        auto* b = make_child<TextureButton>(name);
        b->set_normal_texture(picture);
        b->set_pressed_texture(picture);
        b->set_disabled_texture(picture);
        b->set_expand(true);
        b->set_keep_aspect(true);
        b->set_position({x, 0.0f});
        b->set_size({BUTTON, BUTTON});
        b->pressed.connect([this, kind] { choose(kind); });
        // Each button moves x on by 96 + 12 = 108, so five kinds and Rotate make the row 648 wide,
        // the gap after the last button included.
        x += BUTTON + 12.0f;
    };
    for (const ItemKinds::Kind* kind : ItemKinds::tools()) {
        add(kind->tool, kind->tool_picture, kind->kind);
    }
    add(ROTATE, ROTATE_PICTURE, std::nullopt);
    set_size({x, BUTTON});
}

TextureButton* RadioBtn::button(const std::string& name) const {
    return get_node_as<TextureButton>(name);
}

void RadioBtn::_ready() {
    Control::_ready();
    reset_buttons();
}

void RadioBtn::reset_buttons() {
    const KindLocks locks(*this);
    auto reset = [this](const char* name, const char* picture, bool open) {
        TextureButton* b = button(name);
        b->set_self_modulate(Color{1, 1, 1, 1});
        // An open tool keeps its own picture while disabled, because the chosen tool is disabled
        // too; only a locked one shows the locked picture.
        b->set_disabled_texture(open ? picture : LOCKED_PICTURE);
        b->set_disabled(!open);
    };
    for (const ItemKinds::Kind* kind : ItemKinds::tools()) {
        reset(kind->tool, kind->tool_picture, locks.is_open(*kind));
    }
    reset(ROTATE, ROTATE_PICTURE, true);
}

// A locked tool or the one already in use is disabled, so choosing it emits nothing.
void RadioBtn::choose(std::optional<LevelItemKind> kind) {
    TextureButton* chosen = button(button_of(kind));
    if (chosen == nullptr || chosen->is_disabled()) {
        return;
    }
    action.emit(kind);
    // The reset frees the tool used before, and would free the chosen one too, so the marking has
    // to come after it.
    reset_buttons();
    chosen->set_disabled(true);
    chosen->set_self_modulate(ACTIVE_TINT);
}

}  // namespace kv
