#include "game/Editor/LevelsEditor.h"

#include <filesystem>
#include <functional>

#include "BuildSettings.h"
#include "engine/core/Log.h"
#include "engine/input/KeyCodes.h"
#include "engine/io/FileSystem.h"
#include "engine/io/PngText.h"
#include "engine/platform/Platform.h"
#include "engine/render/Image.h"
#include "engine/render/Line2D.h"
#include "engine/render/Starfield.h"
#include "engine/render/TextMetrics.h"
#include "engine/render/Texture.h"
#include "engine/scene/CanvasLayer.h"
#include "engine/scene/SceneTree.h"
#include "engine/scene/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/ColorRect.h"
#include "engine/ui/Label.h"
#include "engine/ui/PopupPanel.h"
#include "engine/ui/TextureRect.h"
#include "game/Documents/ItemKinds.h"
#include "game/Documents/SharedLevel.h"
#include "game/Editor/ItemsIndicators/EditorItems.h"
#include "game/Editor/ItemsIndicators/Indicator.h"
#include "game/Editor/LevelCanvas.h"
#include "game/Editor/RadioBtn.h"
#include "game/Editor/SavedLevelsMenu.h"
#include "game/Global/Global.h"
#include "game/Global/UIHandler.h"
#include "game/Global/UITheme.h"
#include "game/Levels/PlayerCreatedLevel.h"
#include "game/UI/Layout.h"
#include "game/UI/UIButtons.h"

namespace kv {

namespace {

constexpr Vec2 NEW_PLAYER{360.0f, 1000.0f};
constexpr Vec2 NEW_PLANET{360.0f, 300.0f};
constexpr double NOTICE_SECONDS = 4.0;
constexpr int SHARE_WAIT_FRAMES = 3;
const char* const SAVE_FAILED =
    "Not saved: the save file could not be written. Your level stays open here.";
constexpr float MIN_NAME_SIZE = 20.0f;

const char* const BOTTOM_BUTTONS[][2] = {{"Home", "Home"}, {"Restart", "New"}, {"Save", "Save"},
                                         {"Play", "Play"}, {"Menu", "Levels"}, {"Share", "Share"}};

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
    {"Home", {0.0f, 1.0f, 1.0f / 3, 1.0f}, {8.0f, -196.0f, -4.0f, -112.0f}},
    {"Restart", {1.0f / 3, 1.0f, 2.0f / 3, 1.0f}, {4.0f, -196.0f, -4.0f, -112.0f}},
    {"Save", {2.0f / 3, 1.0f, 1.0f, 1.0f}, {4.0f, -196.0f, -8.0f, -112.0f}},
    {"Play", {0.0f, 1.0f, 1.0f / 3, 1.0f}, {8.0f, -100.0f, -4.0f, -16.0f}},
    {"Menu", {1.0f / 3, 1.0f, 2.0f / 3, 1.0f}, {4.0f, -100.0f, -4.0f, -16.0f}},
    {"Share", {2.0f / 3, 1.0f, 1.0f, 1.0f}, {4.0f, -100.0f, -8.0f, -16.0f}},
};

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
    auto* hud = ui->make_child<Control>("Hud");
    hud->set_anchors(0.0f, 0.0f, 1.0f, 1.0f);
    hud->set_mouse_filter(MouseFilter::Ignore);
    auto* top = hud->make_child<Control>("TopBar");
    top->set_mouse_filter(MouseFilter::Ignore);
    auto* name = top->make_child<Label>("LevelName", "");
    name->set_style(UITheme::get().heading);
    name->set_anchors(0.0f, 0.0f, 1.0f, 1.0f);
    hud->add_child(std::make_unique<RadioBtn>());
    for (const auto& [button, text] : {std::pair{"Undo", "Undo"},
                                       {"Redo", "Redo"},
                                       {"Trash", "Delete"},
                                       {"Properties", "Edit"}}) {
        auto* b = hud->make_child<Button>(button, text);
        b->set_font_size(26.0f);
        b->set_disabled(true);
    }
    for (const auto& b : BOTTOM_BUTTONS) {
        hud->make_child<Button>(b[0], b[1])->set_font_size(28.0f);
    }
    auto* notice = hud->make_child<Label>("Notice", "");
    notice->set_style(UITheme::get().body);
    notice->set_autowrap(true);
    notice->set_mouse_filter(MouseFilter::Ignore);
    auto* overlay = hud->make_child<ColorRect>("Overlay", Color::hex(0x05061a, 0.75f));
    overlay->hide();
    hud->add_child(std::make_unique<SavedLevelsMenu>());
    Layout::apply(*hud, LAYOUT);
    auto* share_tween = make_child<Tween>("ShareTween");
    share_tween->set_pause_mode(PauseMode::Process);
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

RadioBtn* LevelsEditor::palette() const {
    return get_node_as<RadioBtn>("UI/Hud/RadioBtn");
}

SavedLevelsMenu* LevelsEditor::saved_levels_menu() const {
    return get_node_as<SavedLevelsMenu>("UI/Hud/SavedLevelsMenu");
}

GameState* LevelsEditor::state() const {
    Global* global = Global::of(*this);
    return global ? &global->game_state : nullptr;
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

void LevelsEditor::on_save() {
    UIButtons::click(*this);
    save_level(false);
}

void LevelsEditor::_ready() {
    Screen::_ready();
    random_.seed(Clock::current().ticks_msec() ^
                 static_cast<std::uint64_t>(Clock::current().unix_time()));
    get_node_as<Control>("UI/Hud/Overlay")->hide();
    GameState* store = state();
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
    bool loaded = false;
    if (!level_dict.empty()) {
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
    }
    for (Indicator* item : items()) {
        connect_item(item);
    }
    canvas()->has_selection = [this] { return selected_item.get() != nullptr; };
    palette()->action.connect(sigc::mem_fun(*this, &LevelsEditor::on_action));
    SavedLevelsMenu* menu = saved_levels_menu();
    menu->state = store;
    menu->edit_level.connect(sigc::mem_fun(*this, &LevelsEditor::on_edit_level));
    menu->update_name.connect(sigc::mem_fun(*this, &LevelsEditor::on_update_name));
    auto wire = [this](const char* button, void (LevelsEditor::*action)()) {
        get_node_as<Button>(std::string("UI/Hud/") + button)
            ->pressed.connect(sigc::mem_fun(*this, action));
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
    history.reset(snapshot());
    refresh_history_buttons();
}

void LevelsEditor::connect_item(Indicator* item) {
    item->select_request.connect(sigc::mem_fun(*this, &LevelsEditor::on_item_clicked));
}

void LevelsEditor::show_name() {
    const auto it = level_dict.find("name");
    const std::string name =
        it != level_dict.end() && it->is_string() ? it->get<std::string>() : "";
    // A long name (up to 64 characters, any of them wide) shrinks and takes a second
    // line rather than run off the screen.
    auto* label = get_node_as<Label>("UI/Hud/TopBar/LevelName");
    const Vec2 room = get_node_as<Control>("UI/Hud/TopBar")->get_size();
    TextStyle style = UITheme::get().heading;
    style.wrap = true;
    while (style.size > MIN_NAME_SIZE && TextMetrics::measure(name, style, room.x).y > room.y) {
        style.size -= 2.0f;
    }
    label->set_style(style);
    label->set_text(name);
}

void LevelsEditor::show_notice(const std::string& text) {
    notice_ = text;
    log_warn("editor: {}", text);
    auto* label = get_node_as<Label>("UI/Hud/Notice");
    label->set_text(text);
    label->show();
    if (SceneTree* tree = get_tree()) {
        const std::string shown = text;
        tree->create_timer(*this, NOTICE_SECONDS)
            ->timeout.connect(sigc::track_obj(
                [this, shown] {
                    if (notice_ == shown) {
                        get_node_as<Label>("UI/Hud/Notice")->hide();
                    }
                },
                *this));
    }
}

// --- selection ---------------------------------------------------------------------------

void LevelsEditor::on_item_clicked(Indicator* item, bool state) {
    safe_unselect_item();
    if (state) {
        select_item(item);
    }
}

void LevelsEditor::safe_unselect_item() {
    Indicator* item = selected_item.get();
    if (item == nullptr) {
        return;
    }
    item->unselect();
    get_node_as<Button>("UI/Hud/Trash")->set_disabled(true);
    get_node_as<Button>("UI/Hud/Properties")->set_disabled(true);
    selected_item = {};
}

void LevelsEditor::select_item(Indicator* item) {
    selected_item = NodeRef<Indicator>(item);
    item->select();
    get_node_as<Button>("UI/Hud/Trash")->set_disabled(!can_delete(*item));
    get_node_as<Button>("UI/Hud/Properties")->set_disabled(!item->has_settings());
}

void LevelsEditor::on_action(std::optional<LevelItemKind> kind) {
    placing = kind;
    // Rotate works on the selected item.
    if (kind) {
        safe_unselect_item();
    }
}

bool LevelsEditor::can_delete(const Indicator& item) {
    // A member goes with its system (or through the system's own panel).
    return !item.is_part_of_a_system() && ItemKinds::of(item.item_type).deletable;
}

void LevelsEditor::on_trash() {
    Indicator* item = selected_item.get();
    if (item == nullptr || !can_delete(*item)) {
        return;
    }
    item->queue_free();
}

void LevelsEditor::on_properties() {
    Indicator* item = selected_item.get();
    if (item && item->has_settings()) {
        item->show_settings();
    }
}

// --- input -------------------------------------------------------------------------------

void LevelsEditor::_input(InputEvent& event) {
    // Every edit comes from an input; its step ends in the frame the finger is up, or
    // in the next, once what that frame deferred (an item freed, one added) is done.
    frames_to_settle_ = STEP_SETTLE_FRAMES;
    const bool drag = event.type == InputEvent::Type::TouchDrag ||
                      (event.type == InputEvent::Type::MouseMotion && get_tree() &&
                       get_tree()->input().is_action_pressed("Click"));
    if (drag) {
        create_an_item = false;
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
            create_an_item = true;
        } else if (touch->type == InputEvent::Type::TouchRelease && create_an_item) {
            create_an_item = false;
            safe_unselect_item();
            add_item_at(touch->position);
        }
    }
    Screen::_unhandled_input(event);
}

void LevelsEditor::add_item_at(Vec2 screen_point) {
    if (!placing) {
        return;
    }
    const LevelItemKind kind = *placing;
    if (std::string full = room_for(kind); !full.empty()) {
        show_notice(full);
        return;
    }
    std::unique_ptr<Indicator> item = EditorItems::make(kind);
    LevelCanvas* view = canvas();
    item->set_position(game_elms()->to_local(view->to_global(view->to_canvas(screen_point))));
    Indicator* added = game_elms()->add_child(std::move(item), true);
    connect_item(added);
}

std::string LevelsEditor::room_for(LevelItemKind kind) const {
    // A saved level past the document's limits would never open again, nor would an
    // undo step. A system counts with the members it may come to hold.
    constexpr std::size_t SYSTEM_ITEMS = 4;
    std::size_t count = kind == LevelItemKind::OB ? SYSTEM_ITEMS : 1;
    std::size_t systems = kind == LevelItemKind::OB ? 1 : 0;
    for (const Indicator* item : items()) {
        const bool system = item->item_type == LevelItemKind::OB;
        count += system ? SYSTEM_ITEMS : 1;
        systems += system ? 1 : 0;
    }
    if (systems > LevelDocumentReader::MAX_SYSTEMS) {
        return "A level holds at most " + std::to_string(LevelDocumentReader::MAX_SYSTEMS) +
               " orbiting systems.";
    }
    if (count > LevelDocumentReader::MAX_ITEMS) {
        return "This level is full: delete something to make room.";
    }
    return "";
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
    get_node_as<Button>("UI/Hud/Undo")->set_disabled(!history.can_undo());
    get_node_as<Button>("UI/Hud/Redo")->set_disabled(!history.can_redo());
}

void LevelsEditor::restore(const std::string& text) {
    safe_unselect_item();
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

bool LevelsEditor::save_level(bool shake_handle) {
    ChildrenDict d = EditorUtils.children_to_dict(items(), shake_handle);
    GameState* store = state();
    if (level_dict.empty()) {
        level_dict = Editor::new_record(d, Clock::current(), random_);
        level_id = level_dict["id"].get<std::string>();
        if (store) {
            store->set_level_in_editor_id(level_id);
        }
    } else {
        level_dict["items"] = d.children;
        level_dict["all_is_well"] = d.all_is_well;
    }
    show_name();
    if (store) {
        store->save_level(level_dict);
        if (!store->save_game_state()) {
            show_notice(SAVE_FAILED);
            return false;
        }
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
    if (share_wait_.connected() || get_tree() == nullptr) {
        return;
    }
    Image image = Platform::current().capture_screen();
    if (image.is_empty()) {
        // No frame to capture (no window): the picture still carries the level.
        const Vec2 size = get_tree()->get_design_size();
        image = Image(static_cast<int>(size.x), static_cast<int>(size.y), Pixel{5, 6, 26, 255});
    }
    share_frames_ = 0;
    share_wait_ = get_tree()->process_frame.connect(sigc::track_obj(
        [this, image] {
            if (++share_frames_ > SHARE_WAIT_FRAMES) {
                share_wait_.disconnect();
                finish_share(image);
            }
        },
        *this));
}

void LevelsEditor::finish_share(Image image) {
    Global* global = Global::of(*this);
    const std::string folder = global ? global->screenshots_path : std::string("screenshots");
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const std::string path =
        global ? global->share_picture_path()
               : folder + "/kelvora" + std::to_string(Clock::current().unix_time()) + ".png";
    // The picture carries the level as it stands, so whoever receives it can play it.
    Json shared = level_dict.empty() ? Json::object() : level_dict;
    const ChildrenDict d = EditorUtils.children_to_dict(items());
    shared["__v__"] = 0;
    if (!shared.contains("id")) {
        shared["id"] =
            Editor::make_level_id(Clock::current().unix_time(), random_.randf_range(10, 100));
    }
    shared["items"] = d.children;
    shared["all_is_well"] = d.all_is_well;
    std::string error;
    if (!image.save_png(path) || !SharedLevel::embed_in_file(path, shared, error)) {
        log_warn("editor: the shared picture was not written: {}", error);
    }
    if (UIHandler* ui = UIHandler::of(*this)) {
        ui->play_camera_shutter_sound();
    }
    auto* overlay = get_node_as<Control>("UI/Hud/Overlay");
    overlay->show();
    auto picture = std::make_unique<TextureRect>("SharedPicture");
    const Vec2 size{static_cast<float>(image.get_width()), static_cast<float>(image.get_height())};
    picture->set_texture(Texture::from_image(std::move(image), "share"));
    picture->set_size(size);
    picture->set_pivot_offset(size * 0.5f);
    const Vec2 view = get_tree()->get_design_size();
    picture->set_position((view - size) * 0.5f);
    picture->set_mouse_filter(MouseFilter::Ignore);
    TextureRect* shown = picture.get();
    get_node_or_null("UI/Hud")->add_child(std::move(picture));
    auto* tween = get_node_as<Tween>("ShareTween");
    tween->interpolate_property(shown, &Control::set_scale, Vec2{1.0f, 1.0f}, Vec2{0.9f, 0.9f},
                                0.4);
    NodeRef<TextureRect> shown_ref(shown);
    tween->interpolate_callback(this, 0.5, [this, path, shown_ref] {
        if (std::filesystem::exists(path)) {
            ShareRequest request;
            request.image_path = path;
            request.title = "Image Sharing";
            request.subject = "I just created a fantastic level on Kelvora!!";
            request.text =
                std::string("I have just created an awsome level on Kelvora, find Kelvora here: ") +
                build::STORE_PAGE_URL;
            Platform::current().share(request);
        }
        get_node_as<Control>("UI/Hud/Overlay")->hide();
        if (TextureRect* p = shown_ref.get()) {
            p->queue_free();
        }
    });
    tween->start();
}

bool LevelsEditor::import_picture(const std::string& path, std::string& error) {
    std::error_code ec;
    FileSystem& fs = FileSystem::local();
    const std::optional<std::string> head = fs.read_file(path, PngText::MAX_PNG_BYTES);
    if (!head || !PngText::has_signature(*head)) {
        error = "Only a shared level's picture (a PNG) can be imported.";
    } else if (LevelDocumentResult read = SharedLevel::extract(*head); !read.ok()) {
        error = "This picture holds no playable level: " + read.error;
    } else if (GameState* store = state(); store == nullptr) {
        error = "There is no save file to import into.";
    } else if (const std::string id = Editor::import_document(*read.document, *store,
                                                              Clock::current(), random_, error);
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
