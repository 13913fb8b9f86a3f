/*
 * Runs the editing screen: the constructor builds the node tree, and _ready opens the level into
 * it and connects the palette, the menu and the buttons. Input reaches _input first, where the
 * undo history hears it and a drag cancels a pending tap; _unhandled_input then turns a completed
 * tap into a new item. The button methods are thin and pass the work to selection_, history and
 * keeper_. Home, back and opening another level leave through keeper_, while restart asks
 * keep_work itself before it moves on.
 */
#include "game/Editor/LevelsEditor.h"

#include <functional>

#include "engine/render/Starfield.h"
#include "engine/scene/CanvasLayer.h"
#include "engine/scene/SceneTree.h"
#include "engine/ui/Button.h"
#include "engine/ui/PopupPanel.h"
#include "game/Editor/EditorHud.h"
#include "game/Editor/EditorNotice.h"
#include "game/Editor/EditorShare.h"
#include "game/Editor/ItemsIndicators/EditorItems.h"
#include "game/Editor/ItemsIndicators/Indicator.h"
#include "game/Editor/LevelCanvas.h"
#include "game/Editor/LevelOpener.h"
#include "game/Editor/RadioBtn.h"
#include "game/Editor/SavedLevelsMenu.h"
#include "game/Global/UIHandler.h"
#include "game/Save/GameState.h"
#include "game/UI/UIButtons.h"

namespace kv {

LevelsEditor::LevelsEditor()
    : Screen("LevelsEditor"),
      keeper_(*this, {level_dict, level_id}, EditorUtils, random_, history) {
    auto* back = make_child<CanvasLayer>("Back");
    // A negative layer draws behind the default one, so the stars stay under the level.
    back->set_layer(-1);
    back->make_child<Starfield>("Backdrop");

    // canvas(), game_elms() and hud() find their nodes by path, so the names LevelContainer and UI
    // must stay in step with those lookups.
    auto* container = make_child<Node2D>("LevelContainer");
    auto* canvas = container->add_child(std::make_unique<LevelCanvas>());

    auto* ui = make_child<CanvasLayer>("UI");
    auto* hud = ui->add_child(std::make_unique<EditorHud>());
    selection_.attach(*hud);
    keeper_.attach(*canvas, *hud);
    add_child(std::make_unique<EditorShare>());
    set_process(true);
    set_process_input(true);
    set_process_unhandled_input(true);
}

LevelCanvas* LevelsEditor::canvas() const {
    return get_node_as<LevelCanvas>("LevelContainer/LevelCanvas");
}

Node2D* LevelsEditor::game_elms() const {
    return get_node_as<Node2D>("LevelContainer/LevelCanvas/GameElms");
}

EditorHud* LevelsEditor::hud() const {
    return get_node_as<EditorHud>("UI/Hud");
}

RadioBtn* LevelsEditor::palette() const {
    return hud()->palette();
}

SavedLevelsMenu* LevelsEditor::saved_levels_menu() const {
    return hud()->saved_levels_menu();
}

const std::string& LevelsEditor::get_notice() const {
    return hud()->notice()->last();
}

std::vector<Indicator*> LevelsEditor::items() const {
    return canvas()->placed();
}

std::string LevelsEditor::snapshot() {
    return history.snapshot();
}

// The order matters: random_ is seeded before the opener receives it, the canvas is filled before
// its items are watched, and history starts last, when the opened level and its selection hooks
// are in place.
void LevelsEditor::_ready() {
    Screen::_ready();
    random_.seed(Clock::current().ticks_msec() ^
                 static_cast<std::uint64_t>(Clock::current().unix_time()));
    hud()->overlay()->hide();
    const std::vector<std::string> notices =
        LevelOpener(EditorUtils, *game_elms())
            .open(keeper_.state(), level_to_import.get(), random_, level_id, level_dict);
    keeper_.show_name();
    for (const std::string& notice : notices) {
        keeper_.show_notice(notice);
    }
    // Items placed by the opener did not pass through add_item_at, which watches each new item
    // itself, so they are hooked up here.
    for (Indicator* item : items()) {
        selection_.watch(*item);
    }
    canvas()->has_selection = [this] { return selected() != nullptr; };
    palette()->action.connect(sigc::mem_fun(*this, &LevelsEditor::on_action));
    SavedLevelsMenu* menu = saved_levels_menu();
    menu->state = keeper_.state();
    menu->edit_level.connect(sigc::mem_fun(*this, &LevelsEditor::on_edit_level));
    menu->update_name.connect(sigc::mem_fun(*this, &LevelsEditor::on_update_name));
    wire_buttons();
    history.start(*canvas(), *hud(), EditorUtils, selection_);
}

void LevelsEditor::wire_buttons() {
    // Ties a HUD button, found by name, to a method without arguments; the names below must match
    // the buttons the HUD creates.
    auto wire = [this](const char* button, void (LevelsEditor::*action)()) {
        hud()->button(button)->pressed.connect(sigc::mem_fun(*this, action));
    };
    wire("Home", &LevelsEditor::go_home);
    wire("Restart", &LevelsEditor::restart);
    wire("Save", &LevelsEditor::on_save);
    wire("Play", &LevelsEditor::play);
    wire("Menu", &LevelsEditor::open_saved_levels);
    wire("Share", &LevelsEditor::share);
    wire("Undo", &LevelsEditor::undo);
    wire("Redo", &LevelsEditor::redo);
    wire("Trash", &LevelsEditor::on_trash);
    wire("Properties", &LevelsEditor::on_properties);
}

// --- tools and items ---------------------------------------------------------------------

void LevelsEditor::on_action(std::optional<LevelItemKind> kind) {
    placing = kind;
    // Rotate works on the selected item.
    if (kind) {
        selection_.clear();
    }
}

void LevelsEditor::on_trash() {
    selection_.remove();
}

void LevelsEditor::on_properties() {
    selection_.show_settings();
}

// Sees events before _unhandled_input does. A finger drag, or mouse motion with Click held, clears
// create_an_item_, so the release that ends a pan places nothing.
void LevelsEditor::_input(InputEvent& event) {
    history.on_input();
    const bool drag = event.type == InputEvent::Type::TouchDrag ||
                      (event.type == InputEvent::Type::MouseMotion && get_tree() &&
                       get_tree()->input().is_action_pressed("Click"));
    if (drag) {
        create_an_item_ = false;
    }
    Screen::_input(event);
}

// A dropped file is taken first, then the undo keys, and only what is left can be a tap. A tap is
// a press that sets create_an_item_ and a release that still finds it set.
void LevelsEditor::_unhandled_input(InputEvent& event) {
    if (event.type == InputEvent::Type::FileDrop) {
        event.handled = true;
        // import_picture has already shown the message, so the text is not needed again here.
        std::string error;
        import_picture(event.text, error);
        return;
    }
    if (history.on_key(event)) {
        return;
    }
    SceneTree* tree = get_tree();
    // Mouse events are read as touches too, so one path serves both desktop and phone; this needs
    // the tree's Click state, and without a tree there is no tap.
    std::optional<InputEvent> touch =
        tree ? InputEvent::as_touch(event, tree->input().is_action_pressed("Click")) : std::nullopt;
    // Only the first finger counts: a second one, as in a pinch, neither starts nor completes a
    // tap.
    if (touch && touch->finger == 0) {
        if (touch->type == InputEvent::Type::TouchPress) {
            create_an_item_ = true;
        } else if (touch->type == InputEvent::Type::TouchRelease && create_an_item_) {
            create_an_item_ = false;
            // A tap on empty canvas deselects even when no tool is chosen; add_item_at then
            // returns without placing anything.
            selection_.clear();
            add_item_at(touch->position);
        }
    }
    Screen::_unhandled_input(event);
}

void LevelsEditor::add_item_at(Vec2 screen_point) {
    if (!placing) {
        return;
    }
    // Asked before the item is made, so a refused tap leaves the canvas and the undo steps as they
    // were.
    if (std::string why = keeper_.refusal_for(*placing); !why.empty()) {
        keeper_.show_notice(why);
        return;
    }
    std::unique_ptr<Indicator> item = EditorItems::make(*placing);
    LevelCanvas* view = canvas();
    // The point goes from screen to canvas, from canvas to global, then into the space of
    // GameElms, the new item's parent. Skipping a step would misplace the item once the view is
    // moved or zoomed.
    item->set_position(game_elms()->to_local(view->to_global(view->to_canvas(screen_point))));
    selection_.watch(*game_elms()->add_child(std::move(item), true));
}

// --- undo ----------------------------------------------------------------------------------

void LevelsEditor::_process(double delta) {
    SceneTree* tree = get_tree();
    // Tells the history whether the pointer is held; with no tree it counts as held.
    history.on_frame(!tree || tree->input().is_action_pressed("Click"));
    Screen::_process(delta);
}

void LevelsEditor::undo() {
    history.undo();
}

void LevelsEditor::redo() {
    history.redo();
}

// --- save, play, leave -----------------------------------------------------------------------

void LevelsEditor::on_save() {
    UIButtons::click(*this);
    save_level(false);
}

bool LevelsEditor::save_level(bool shake_handle) {
    return keeper_.save(shake_handle);
}

bool LevelsEditor::keep_work() {
    return keeper_.keep_work();
}

// Walks the whole tree, parents before children, and lets each visible panel replace the one found
// before. A dropdown inside an open settings panel therefore wins over that panel. The walk only
// reads, which is why the const_cast is acceptable.
PopupPanel* LevelsEditor::top_open_panel() const {
    PopupPanel* top = nullptr;
    std::function<void(Node*)> visit = [&](Node* node) {
        for (Node* child : node->get_children()) {
            if (auto* panel = dynamic_cast<PopupPanel*>(child); panel && panel->is_visible()) {
                top = panel;  // later in the tree draws above
            }
            visit(child);
        }
    };
    visit(const_cast<LevelsEditor*>(this));
    return top;
}

void LevelsEditor::play() {
    UIButtons::click(*this);
    keeper_.play();
}

void LevelsEditor::restart() {
    UIButtons::click(*this);
    // When the work could not be kept, the editor stays on the level and the remembered id is left
    // alone.
    if (!keep_work()) {
        return;
    }
    if (GameState* store = keeper_.state()) {
        // The id is cleared and written to the save before the new window opens, so the store no
        // longer points at the level just left.
        store->set_level_in_editor_id("");
        store->save_game_state();
    }
    if (UIHandler* ui = UIHandler::of(*this)) {
        ui->run_editor_window("");
    }
}

void LevelsEditor::go_home() {
    UIButtons::click(*this);
    keeper_.leave([](UIHandler& ui) { ui.back_to_home(false); });
}

// Returns true on both paths, which marks the request as handled even when keeper_ stays because a
// save failed.
bool LevelsEditor::on_back_request() {
    // Back closes the top panel first; only with none open does it leave, keeping the work.
    if (PopupPanel* panel = top_open_panel()) {
        panel->hide();
        return true;
    }
    keeper_.leave([](UIHandler& ui) { ui.back_to_home(false); });
    return true;
}

void LevelsEditor::open_saved_levels() {
    UIButtons::click(*this);
    saved_levels_menu()->open();
}

void LevelsEditor::on_edit_level(const std::string& id) {
    UIButtons::click(*this);
    // The action borrows id by reference, so it has to run before this method returns.
    keeper_.leave([&id](UIHandler& ui) { ui.run_editor_window(id); });
}

// The menu has already stored the new name. The open record must follow, or the next save would
// write the old name back; a level not saved yet has an empty record and nothing to rename.
void LevelsEditor::on_update_name(const std::string& id, const std::string& name) {
    if (id == level_id && !level_dict.empty()) {
        level_dict["name"] = name;
        keeper_.show_name();
    }
}

// --- share and import --------------------------------------------------------------------------

void LevelsEditor::share() {
    UIButtons::click(*this);
    // The picture carries the level as it stands, so whoever receives it can play it.
    Json shared = keeper_.record_now();
    // Set on the local object only, so level_dict keeps its own value.
    shared["__v__"] = 0;
    selection_.clear();
    get_node<EditorShare>("Share").share(*hud(), std::move(shared));
}

// Shows the error itself and also hands it back, so callers need not show it a second time.
bool LevelsEditor::import_picture(const std::string& path, std::string& error) {
    if (LevelOpener::import_picture(*this, keeper_.state(), path, random_, error)) {
        return true;
    }
    keeper_.show_notice(error);
    return false;
}

}  // namespace kv
