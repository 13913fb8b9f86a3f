/*
 * Builds the editor's controls as named children and places them from one table. The node names
 * tie everything together: the button lists create them, the layout rows refer to them and the
 * getters look them up, so a rename has to be made in all of these places. Only the level's name
 * is updated here later; the other controls are reached through the getters.
 */
#include "game/Editor/EditorHud.h"

#include "engine/render/TextMetrics.h"
#include "engine/ui/Button.h"
#include "engine/ui/ColorRect.h"
#include "engine/ui/Label.h"
#include "game/Editor/EditorNotice.h"
#include "game/Editor/LevelCanvas.h"
#include "game/Editor/RadioBtn.h"
#include "game/Editor/SavedLevelsMenu.h"
#include "game/Global/UITheme.h"
#include "game/UI/Layout.h"

namespace kv {

namespace {

constexpr float MIN_NAME_SIZE = 20.0f;
constexpr float BOTTOM = LevelCanvas::BOTTOM_CONTROLS_HEIGHT;

// Each pair is the node name, then the caption. They can differ: the button captioned "Delete" is
// found as "Trash".
const char* const SIDE_BUTTONS[][2] = {
    {"Undo", "Undo"}, {"Redo", "Redo"}, {"Trash", "Delete"}, {"Properties", "Edit"}};
const char* const BOTTOM_BUTTONS[][2] = {{"Home", "Home"}, {"Restart", "New"}, {"Save", "Save"},
                                         {"Play", "Play"}, {"Menu", "Levels"}, {"Share", "Share"}};

// Each row gives anchors as fractions of the parent, then pixel offsets from them, both as left,
// top, right, bottom. "Undo" is anchored at the left edge and middle height, so it spans 12 to 176
// across, 164 wide, and ends 20 above the middle.
constexpr LayoutElement LAYOUT[] = {
    {"TopBar", {0.0f, 0.0f, 1.0f, 0.0f}, {20.0f, 16.0f, -20.0f, 76.0f}},
    {"RadioBtn", {0.5f, 0.0f, 0.5f, 0.0f}, {-318.0f, 86.0f, 318.0f, 182.0f}},
    // As wide as the widest caption ("Delete"), so none grows past the screen's edge.
    {"Undo", {0.0f, 0.5f, 0.0f, 0.5f}, {12.0f, -120.0f, 176.0f, -20.0f}},
    {"Redo", {0.0f, 0.5f, 0.0f, 0.5f}, {12.0f, 0.0f, 176.0f, 100.0f}},
    {"Trash", {1.0f, 0.5f, 1.0f, 0.5f}, {-176.0f, -120.0f, -12.0f, -20.0f}},
    {"Properties", {1.0f, 0.5f, 1.0f, 0.5f}, {-176.0f, 0.0f, -12.0f, 100.0f}},
    {"Notice", {0.0f, 1.0f, 1.0f, 1.0f}, {20.0f, -290.0f, -20.0f, -206.0f}},
    {"Overlay", {0.0f, 0.0f, 1.0f, 1.0f}, {0.0f, 0.0f, 0.0f, 0.0f}},
    {"Home", {0.0f, 1.0f, 1.0f / 3, 1.0f}, {8.0f, -BOTTOM, -4.0f, -112.0f}},
    {"Restart", {1.0f / 3, 1.0f, 2.0f / 3, 1.0f}, {4.0f, -BOTTOM, -4.0f, -112.0f}},
    {"Save", {2.0f / 3, 1.0f, 1.0f, 1.0f}, {4.0f, -BOTTOM, -8.0f, -112.0f}},
    {"Play", {0.0f, 1.0f, 1.0f / 3, 1.0f}, {8.0f, -100.0f, -4.0f, -16.0f}},
    {"Menu", {1.0f / 3, 1.0f, 2.0f / 3, 1.0f}, {4.0f, -100.0f, -4.0f, -16.0f}},
    {"Share", {2.0f / 3, 1.0f, 1.0f, 1.0f}, {4.0f, -100.0f, -8.0f, -16.0f}},
};

}  // namespace

EditorHud::EditorHud() : Control("Hud") {
    set_anchors(0.0f, 0.0f, 1.0f, 1.0f);
    set_mouse_filter(MouseFilter::Ignore);
    auto* top = make_child<Control>("TopBar");
    top->set_mouse_filter(MouseFilter::Ignore);
    auto* name = top->make_child<Label>("LevelName", "");
    name->set_style(UITheme::get().heading);
    name->set_anchors(0.0f, 0.0f, 1.0f, 1.0f);
    add_child(std::make_unique<RadioBtn>());
    for (const auto& [node, text] : SIDE_BUTTONS) {
        auto* b = make_child<Button>(node, text);
        b->set_font_size(26.0f);
        // Nothing in this class enables these again; that is left to whoever holds the button.
        b->set_disabled(true);
    }
    for (const auto& [node, text] : BOTTOM_BUTTONS) {
        make_child<Button>(node, text)->set_font_size(28.0f);
    }
    add_child(std::make_unique<EditorNotice>());
    make_child<ColorRect>("Overlay", Color::hex(0x05061a, 0.75f))->hide();
    add_child(std::make_unique<SavedLevelsMenu>());
    // Comes last because the rows refer to children by name. The saved-levels menu has no row and
    // is not placed by this table.
    Layout::apply(*this, LAYOUT);
}

Button* EditorHud::button(const std::string& name) const {
    return get_node_as<Button>(name);
}

RadioBtn* EditorHud::palette() const {
    return get_node_as<RadioBtn>("RadioBtn");
}

EditorNotice* EditorHud::notice() const {
    return get_node_as<EditorNotice>("Notice");
}

SavedLevelsMenu* EditorHud::saved_levels_menu() const {
    return get_node_as<SavedLevelsMenu>("SavedLevelsMenu");
}

Control* EditorHud::overlay() const {
    return get_node_as<Control>("Overlay");
}

// Starts from the theme's heading size on each call, so a short name after a long one is large
// again. The size drops by 2 until the wrapped text fits the bar's height or reaches the minimum,
// where it stops even if the text is still too tall. The bar must already have its size, since the
// room is read from it.
void EditorHud::show_name(const std::string& name) {
    auto* label = get_node_as<Label>("TopBar/LevelName");
    const Vec2 room = get_node<Control>("TopBar").get_size();
    TextStyle style = UITheme::get().heading;
    style.wrap = true;
    while (style.size > MIN_NAME_SIZE && TextMetrics::measure(name, style, room.x).y > room.y) {
        style.size -= 2.0f;
    }
    label->set_style(style);
    label->set_text(name);
}

}  // namespace kv
