#include "game/Editor/LevelsEditor.h"

#include <functional>

#include "engine/core/Log.h"
#include "engine/input/KeyCodes.h"
#include "engine/render/Line2D.h"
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
#include "game/Editor/LevelRoom.h"
#include "game/Editor/RadioBtn.h"
#include "game/Editor/SavedLevelsMenu.h"
#include "game/Global/Global.h"
#include "game/Global/UIHandler.h"
#include "game/Levels/PlayerCreatedLevel.h"
#include "game/UI/UIButtons.h"

namespace kv {

namespace {

constexpr Vec2 NEW_PLAYER{360.0f, 1000.0f};
constexpr Vec2 NEW_PLANET{360.0f, 300.0f};
const char* const SAVE_FAILED =
    "Not saved: the save file could not be written. Your level stays open here.";

}  // namespace

LevelsEditor::LevelsEditor() : Screen("LevelsEditor") {
    auto* back = make_child<CanvasLayer>("Back");
    back->set_layer(-1);
    back->make_child<Starfield>("Backdrop");

    auto* container = make_child<Node2D>("LevelContainer");
    auto* canvas = container->add_child(std::make_unique<LevelCanvas>());
    auto* frame = canvas->make_child<Line2D>("Frame");
    frame->set_points({{0, 0}, {720, 0}, {720, 1280}, {0, 1280}});
    frame->set_closed(true);
    frame->set_width(3.0f);
    frame->set_default_color(Color::hex(0x9fc6ff, 0.35f));
    canvas->move_child(frame, 0);

    auto* ui = make_child<CanvasLayer>("UI");
    selection_.attach(*ui->add_child(std::make_unique<EditorHud>()));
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

GameState* LevelsEditor::state() const {
    Global* global = Global::of(*this);
    return global ? &global->game_state : nullptr;
}

const std::string& LevelsEditor::get_notice() const {
    return hud()->notice()->last();
}

std::vector<Indicator*> LevelsEditor::items() const {
    std::vector<Indicator*> list;
    for (Node* child : game_elms()->get_children()) {
        if (auto* item = dynamic_cast<Indicator*>(child); item && !item->is_queued_for_deletion()) {
            list.push_back(item);
        }
    }
    return list;
}

std::string LevelsEditor::snapshot() {
    return EditorUtils.children_to_dict(items()).children.dump();
}

void LevelsEditor::_ready() {
    Screen::_ready();
    random_.seed(Clock::current().ticks_msec() ^
                 static_cast<std::uint64_t>(Clock::current().unix_time()));
    hud()->overlay()->hide();
    load_level(state());
    for (Indicator* item : items()) {
        connect_item(item);
    }
    canvas()->has_selection = [this] { return selected() != nullptr; };
    palette()->action.connect(sigc::mem_fun(*this, &LevelsEditor::on_action));
    SavedLevelsMenu* menu = saved_levels_menu();
    menu->state = state();
    menu->edit_level.connect(sigc::mem_fun(*this, &LevelsEditor::on_edit_level));
    menu->update_name.connect(sigc::mem_fun(*this, &LevelsEditor::on_update_name));
    wire_buttons();
    history.reset(snapshot());
    refresh_history_buttons();
}

void LevelsEditor::load_level(GameState* store) {
    std::string import_error;
    if (store && level_to_import) {
        level_id = Editor::import_document(*level_to_import, *store, Clock::current(), random_,
                                           import_error);
    }
    if (store) {
        if (level_id.empty()) {
            level_id = store->get_level_in_editor_id();
        } else {
            store->set_level_in_editor_id(level_id);
            store->save_game_state();
        }
        const Json* stored = level_id.empty() ? nullptr : store->get_level(level_id);
        level_dict = stored ? *stored : Json::object();
    }
    const bool fresh = level_dict.empty();
    bool loaded = false;
    if (!fresh) {
        loaded = EditorUtils.dict_to_editor(level_dict, *game_elms());
        if (!loaded) {
            show_notice("This level cannot be opened: " + EditorUtils.last_error());
            level_dict = Json::object();
        }
    }
    if (!loaded) {
        auto player = EditorItems::make(LevelItemKind::PLAYER);
        player->set_position(NEW_PLAYER);
        game_elms()->add_child(std::move(player), true);
        auto planet = EditorItems::make(LevelItemKind::PLANET);
        planet->set_position(NEW_PLANET);
        game_elms()->add_child(std::move(planet), true);
    }
    show_name();
    if (!import_error.empty()) {
        show_notice(import_error);
    } else if (!loaded && store && store->created_level_count() >= GameState::MAX_CREATED_LEVELS) {
        // Said before the player builds a level that could not be kept.
        const std::string cap = std::to_string(GameState::MAX_CREATED_LEVELS);
        show_notice("You keep " + cap + " of " + cap +
                    " levels: delete one in Levels to save a new one.");
    }
}

void LevelsEditor::wire_buttons() {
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

void LevelsEditor::connect_item(Indicator* item) {
    item->select_request.connect(sigc::mem_fun(selection_, &EditorSelection::on_item_clicked));
}

void LevelsEditor::show_name() {
    const auto it = level_dict.find("name");
    hud()->show_name(it != level_dict.end() && it->is_string() ? it->get<std::string>() : "");
}

void LevelsEditor::show_notice(const std::string& text) {
    hud()->notice()->show_text(text);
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
    Indicator* item = selected();
    if (item == nullptr || !EditorSelection::can_delete(*item)) {
        return;
    }
    item->queue_free();
}

void LevelsEditor::on_properties() {
    Indicator* item = selected();
    if (item && item->has_settings()) {
        item->show_settings();
    }
}

void LevelsEditor::_input(InputEvent& event) {
    // Every edit comes from an input; its step ends in the frame the finger is up, or
    // in the next, once what that frame deferred (an item freed, one added) is done.
    frames_to_settle_ = STEP_SETTLE_FRAMES;
    const bool drag = event.type == InputEvent::Type::TouchDrag ||
                      (event.type == InputEvent::Type::MouseMotion && get_tree() &&
                       get_tree()->input().is_action_pressed("Click"));
    if (drag) {
        create_an_item_ = false;
    }
    Screen::_input(event);
}

void LevelsEditor::_unhandled_input(InputEvent& event) {
    if (event.type == InputEvent::Type::FileDrop) {
        event.handled = true;
        std::string error;
        import_picture(event.text, error);
        return;
    }
    if (event.type == InputEvent::Type::Key && event.pressed && event.ctrl &&
        (event.keycode == keys::Z || event.keycode == keys::Y)) {
        event.handled = true;
        if (event.keycode == keys::Y || event.shift) {
            redo();
        } else {
            undo();
        }
        return;
    }
    SceneTree* tree = get_tree();
    std::optional<InputEvent> touch =
        tree ? InputEvent::as_touch(event, tree->input().is_action_pressed("Click")) : std::nullopt;
    if (touch && touch->finger == 0) {
        if (touch->type == InputEvent::Type::TouchPress) {
            create_an_item_ = true;
        } else if (touch->type == InputEvent::Type::TouchRelease && create_an_item_) {
            create_an_item_ = false;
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
    if (std::string why = refusal_for(*placing); !why.empty()) {
        show_notice(why);
        return;
    }
    std::unique_ptr<Indicator> item = EditorItems::make(*placing);
    LevelCanvas* view = canvas();
    item->set_position(game_elms()->to_local(view->to_global(view->to_canvas(screen_point))));
    Indicator* added = game_elms()->add_child(std::move(item), true);
    connect_item(added);
}

std::string LevelsEditor::refusal_for(LevelItemKind kind) {
    if (std::string full = LevelRoom::for_item(kind, items()); !full.empty()) {
        return full;
    }
    GameState* store = state();
    if (store == nullptr) {
        return "";
    }
    // The record with one more item of the kind (a system with the members it starts with).
    Random scratch;  // a fresh level's id, as long as the real one: no draw from random_
    Json record = record_now(false, scratch);
    const std::size_t now = to_json_text(record).size();
    std::unique_ptr<Indicator> probe = EditorItems::make(kind);
    Json item = probe->to_record().to_json();
    if (kind == LevelItemKind::OB) {
        // Its two black holes, named as long as a member may be.
        item["children"] =
            Json::array({EditorItems::make(LevelItemKind::BH)->to_record().to_json(),
                         EditorItems::make(LevelItemKind::BH)->to_record().to_json()});
    }
    record["items"].push_back(std::move(item));
    const std::size_t after = to_json_text(record).size();
    const std::string id = level_dict.value("id", "");
    return LevelRoom::for_bytes(now, after, store->room_for_level(id.empty() ? "new" : id));
}

// --- undo ----------------------------------------------------------------------------------

void LevelsEditor::_process(double delta) {
    // A step ends when no finger is down: one drag, one tap, one slider move.
    SceneTree* tree = get_tree();
    if (frames_to_settle_ > 0 && tree && !tree->input().is_action_pressed("Click")) {
        --frames_to_settle_;
        if (history.record(snapshot())) {
            refresh_history_buttons();
        }
    }
    Screen::_process(delta);
}

void LevelsEditor::refresh_history_buttons() {
    hud()->button("Undo")->set_disabled(!history.can_undo());
    hud()->button("Redo")->set_disabled(!history.can_redo());
}

void LevelsEditor::restore(const std::string& text) {
    selection_.clear();
    Node2D* elms = game_elms();
    for (Node* child : elms->get_children()) {
        elms->remove_child(child);
    }
    Json doc = {{"items", Json::parse(text)}};
    if (!EditorUtils.dict_to_editor(doc, *elms, true)) {
        log_error("editor: an undo step did not load: {}", EditorUtils.last_error());
    }
    for (Indicator* item : items()) {
        connect_item(item);
    }
    refresh_history_buttons();
}

void LevelsEditor::undo() {
    // Anything changed since the last step is a step of its own first.
    history.record(snapshot());
    if (auto text = history.undo()) {
        restore(*text);
    }
}

void LevelsEditor::redo() {
    if (auto text = history.redo()) {
        restore(*text);
    }
}

// --- save, play, leave -----------------------------------------------------------------------

Json LevelsEditor::record_now(bool shake_handle) {
    return record_now(shake_handle, random_);
}

Json LevelsEditor::record_now(bool shake_handle, Random& random) {
    ChildrenDict d = EditorUtils.children_to_dict(items(), shake_handle);
    if (level_dict.empty()) {
        return Editor::new_record(d, Clock::current(), random);
    }
    Json record = level_dict;
    record["items"] = d.children;
    record["all_is_well"] = d.all_is_well;
    return record;
}

void LevelsEditor::on_save() {
    UIButtons::click(*this);
    save_level(false);
}

bool LevelsEditor::save_level(bool shake_handle) {
    Json record = record_now(shake_handle);
    GameState* store = state();
    if (store) {
        if (GameState::LevelStoreResult kept = store->save_level(record); !kept) {
            // Refused by the store (too many levels, too large): nothing changes.
            show_notice("Not saved: " + kept.message + ".");
            return false;
        }
    }
    const bool fresh = level_dict.empty();
    level_dict = std::move(record);
    if (fresh) {
        level_id = level_dict["id"].get<std::string>();
        if (store) {
            store->set_level_in_editor_id(level_id);
        }
    }
    show_name();
    if (store && !store->save_game_state()) {
        show_notice(SAVE_FAILED);
        return false;
    }
    return true;
}

bool LevelsEditor::keep_work() {
    // Nothing done since the level opened: nothing to keep (a fresh level is not stored).
    if (!history.can_undo()) {
        return true;
    }
    return save_level(false);
}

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
    if (!save_level(true)) {
        return;
    }
    if (!level_dict.value("all_is_well", false)) {
        return;
    }
    const std::string id = level_id;
    EditorUtils.make_created_level = [id]() -> std::unique_ptr<Level> {
        auto level = std::make_unique<PlayerCreatedLevel>();
        level->level_id = id;
        return level;
    };
    std::unique_ptr<Level> level = EditorUtils.dict_to_level(level_dict["items"]);
    if (!level) {
        show_notice("This level cannot be played: " + EditorUtils.last_error());
        return;
    }
    if (UIHandler* ui = UIHandler::of(*this)) {
        ui->run_level_scene(level->restart_factory);
    }
}

void LevelsEditor::restart() {
    UIButtons::click(*this);
    if (!keep_work()) {
        return;
    }
    if (GameState* store = state()) {
        store->set_level_in_editor_id("");
        store->save_game_state();
    }
    if (UIHandler* ui = UIHandler::of(*this)) {
        ui->run_editor_window("");
    }
}

void LevelsEditor::go_home() {
    UIButtons::click(*this);
    if (!keep_work()) {
        return;
    }
    if (UIHandler* ui = UIHandler::of(*this)) {
        ui->back_to_home(false);
    }
}

bool LevelsEditor::on_back_request() {
    // Back closes the top panel first; only with none open does it leave, keeping the work.
    if (PopupPanel* panel = top_open_panel()) {
        panel->hide();
        return true;
    }
    if (!keep_work()) {
        return true;
    }
    if (UIHandler* ui = UIHandler::of(*this)) {
        ui->back_to_home(false);
    }
    return true;
}

void LevelsEditor::open_saved_levels() {
    UIButtons::click(*this);
    saved_levels_menu()->open();
}

void LevelsEditor::on_edit_level(const std::string& id) {
    UIButtons::click(*this);
    if (!keep_work()) {
        return;
    }
    if (UIHandler* ui = UIHandler::of(*this)) {
        ui->run_editor_window(id);
    }
}

void LevelsEditor::on_update_name(const std::string& id, const std::string& name) {
    if (id == level_id && !level_dict.empty()) {
        level_dict["name"] = name;
        show_name();
    }
}

// --- share and import --------------------------------------------------------------------------

void LevelsEditor::share() {
    UIButtons::click(*this);
    // The picture carries the level as it stands, so whoever receives it can play it.
    Json shared = record_now();
    shared["__v__"] = 0;
    selection_.clear();
    get_node<EditorShare>("Share").share(*hud(), std::move(shared));
}

bool LevelsEditor::import_picture(const std::string& path, std::string& error) {
    GameState* store = state();
    if (store == nullptr) {
        error = "There is no save file to import into.";
    } else if (const std::string id =
                   Editor::import_picture(path, *store, Clock::current(), random_, error);
               !id.empty()) {
        if (UIHandler* ui = UIHandler::of(*this)) {
            ui->run_editor_window(id);
        }
        return true;
    }
    show_notice(error);
    return false;
}

}  // namespace kv
