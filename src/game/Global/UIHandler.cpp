/*
 * Swaps screens and levels under one container, shows popups over them, plays interface sounds and
 * hands on system requests. start() builds the nodes it relies on, and _ready() then puts up the
 * home screen or adopts a level already in the tree. current_scene names the new screen as soon as
 * it is made, though the node joins the tree later, so code that needs the tree has to check for
 * that. The home landing and a level change share pending_connection_, and a level waits in
 * pending_level_; starting another change cancels what is pending.
 */
#include "game/Global/UIHandler.h"

#include "engine/audio/AudioStreamPlayer.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/render/Assets.h"
#include "engine/scene/CanvasLayer.h"
#include "engine/scene/SceneTree.h"
#include "engine/scene/Templates.h"
#include "engine/scene/Tween.h"
#include "engine/ui/Control.h"
#include "game/Global/Ads.h"
#include "game/Global/Global.h"
#include "game/Global/Popup.h"
#include "game/Global/ProgressNotice.h"
#include "game/Global/Screen.h"
#include "game/Global/UITheme.h"
#include "game/Global/WinPopupBase.h"

namespace kv {

namespace {

/// Drawn above every screen and every level layer.
constexpr int POPUPS_LAYER = 50;

// Ties a child player's node name to its sound. The play methods find the player by this name, so
// a rename here must be made there too.
struct SoundPlayer {
    const char* node;
    const char* sound;
};
constexpr SoundPlayer SOUND_PLAYERS[] = {
    {"ButtonClick", "click"}, {"WinLevel", "win"}, {"Money", "coin"}, {"Camera", "shutter"}};

// Gives nullptr both for an unknown name and for a template of another kind, so callers test the
// result before they change what is on screen.
template <class T>
std::unique_ptr<T> instantiate(const std::string& name) {
    if (!Templates::has(name)) {
        log_warn("UIHandler: no template '{}'; nothing is shown", name);
        return nullptr;
    }
    std::unique_ptr<T> made = Templates::instantiate_as<T>(name);
    if (!made) {
        log_error("UIHandler: template '{}' is not of the expected kind", name);
    }
    return made;
}

/// A request handler that is live and not on its way out.
SystemRequestHandler* live_handler(Node* node) {
    auto* handler = dynamic_cast<SystemRequestHandler*>(node);
    auto* item = dynamic_cast<CanvasItem*>(node);
    // The handler test comes first because a null node gives a null handler, and node must not be
    // read then. A node that is no CanvasItem has no visibility to check.
    if (!handler || node->is_queued_for_deletion() || (item && !item->is_visible())) {
        return nullptr;
    }
    return handler;
}

/// The topmost popup under `parent` that takes the back request.
bool offer_back_to_popups(Node* parent) {
    if (!parent) {
        return false;
    }
    // Held as a local copy, since a popup's handler may change the children while the walk runs.
    // The walk goes from the last child to the first, and a popup that declines passes the request
    // to the next one below.
    const std::vector<Node*> children = parent->get_children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        if (dynamic_cast<Popup*>(*it)) {
            if (SystemRequestHandler* h = live_handler(*it); h && h->on_back_request()) {
                return true;
            }
        }
    }
    return false;
}

}  // namespace

UIHandler::UIHandler() : Node("UIHandler") {
    // The handler must keep running while a popup has paused the tree, or the back request could
    // not close that popup.
    set_pause_mode(PauseMode::Process);
    set_process_input(true);
    make_child<Tween>("Tween");
    for (const SoundPlayer& p : SOUND_PLAYERS) {
        make_child<AudioStreamPlayer>(p.node)->set_stream(p.sound);
    }
}

UIHandler::~UIHandler() {
    // Both slots hold this handler while their signals belong to the tree and the platform, so
    // they are cut before it goes.
    pending_connection_.disconnect();
    background_connection_.disconnect();
}

UIHandler* UIHandler::start(SceneTree& tree) {
    Node* root = tree.get_root();
    CanvasLayer* popups = nullptr;
    // With neither a level nor a container, a full-size Main is built with the popups layer
    // inside. With a level alone, the layer goes straight under the root. Otherwise popups stays
    // null and the tree is left as it is.
    if (!root->find_child("Level") && !root->find_child("Main")) {
        auto* main = root->make_child<Control>("Main");
        main->set_anchors(0.0f, 0.0f, 1.0f, 1.0f);
        main->set_mouse_filter(MouseFilter::Ignore);
        popups = main->make_child<CanvasLayer>("PopupsLayer");
    } else if (!root->find_child("Main") && !root->find_child("PopupsLayer")) {
        popups = root->make_child<CanvasLayer>("PopupsLayer");
    }
    if (popups) {
        popups->set_layer(POPUPS_LAYER);
        // Global has to be in the tree before start() is called, or the notice is not shown even
        // when saves are refused.
        const Global* global = Global::find(tree);
        if (global && !global->game_state.saves_refused().empty()) {
            popups->add_child(std::make_unique<ProgressNotice>());
        }
    }
    // Added last, because _ready() looks up Main, Level and PopupsLayer.
    return root->add_child(std::make_unique<UIHandler>());
}

UIHandler* UIHandler::find(const SceneTree& tree) {
    return dynamic_cast<UIHandler*>(tree.get_root()->find_child("UIHandler"));
}

UIHandler* UIHandler::of(const Node& node) {
    // A node outside the tree has no handler, so callers must expect nullptr.
    return node.get_tree() ? find(*node.get_tree()) : nullptr;
}

Node* UIHandler::main() const {
    return main_.get();
}

CanvasLayer* UIHandler::popups_layer() const {
    return popups_layer_.get();
}

Tween* UIHandler::get_tween() const {
    return get_node_as<Tween>("Tween");
}

void UIHandler::_ready() {
    Node::_ready();
    UITheme::install();
    Node* root = get_tree()->get_root();
    background_connection_ = Platform::current().app_background.connect(
        sigc::mem_fun(*this, &UIHandler::app_background));
    if (Node* main = root->find_child("Main")) {
        main_ = main;
        popups_layer_ = main->get_node_as<CanvasLayer>("PopupsLayer");
        std::unique_ptr<Screen> home = make_screen("UI/Home");
        if (!home) {
            return;
        }
        // The reference and current_scene are both taken before the move gives the node away.
        NodeRef<Screen> home_ref(home.get());
        current_scene = home.get();
        add_at_frame_end(std::move(home), main);
        // The landing plays one frame after the home screen appeared.
        pending_connection_ = get_tree()->process_frame.connect([this, home_ref] {
            Screen* h = home_ref.get();
            if (h && !h->is_inside_tree()) {
                return;  // not added yet
            }
            // Cut before the animation starts, and also when the home screen is already gone, so
            // the landing plays once at most and the slot stops running every frame.
            pending_connection_.disconnect();
            if (h) {
                h->play_land_animation();
            }
        });
        return;
    }
    // Started on one level: the root is the main container, and replays rebuild the level.
    main_ = root;
    popups_layer_ = root->get_node_as<CanvasLayer>("PopupsLayer");
    Node* level = root->find_child("Level");
    // A node named Level that is no LevelScene is not adopted: current_scene stays empty and there
    // is nothing to replay.
    if (auto* scene = dynamic_cast<LevelScene*>(level)) {
        current_scene = level;
        current_packed_level = scene->scene_factory();
    }
}

// --- screens -------------------------------------------------------------------------

std::unique_ptr<Screen> UIHandler::make_screen(const std::string& template_name) {
    return instantiate<Screen>(template_name);
}

std::unique_ptr<Popup> UIHandler::make_popup(const std::string& template_name) {
    return instantiate<Popup>(template_name);
}

void UIHandler::add_at_frame_end(std::unique_ptr<Node> node, Node* parent) {
    // A lambda that owns a unique_ptr cannot be copied, so the node sits in a shared holder. If
    // the parent is gone when the call runs, the node is freed along with the holder.
    auto held = std::make_shared<std::unique_ptr<Node>>(std::move(node));
    NodeRef<Node> where(parent);
    call_deferred([held, where] {
        if (Node* p = where.get(); p && *held) {
            p->add_child_node(std::move(*held));
        }
    });
}

void UIHandler::load_run_level(const std::string& scene_path) {
    if (!Templates::has(scene_path)) {
        log_warn("UIHandler: no level '{}'; the screen stays", scene_path);
        return;
    }
    // The path is captured by value, because the factory outlives this call and runs again on each
    // replay. A template that is no level gives nullptr, which run_level_scene() reports.
    run_level_scene([scene_path]() -> std::unique_ptr<Node> {
        std::unique_ptr<Node> made = Templates::instantiate(scene_path);
        return dynamic_cast<LevelScene*>(made.get()) ? std::move(made) : nullptr;
    });
}

bool UIHandler::run_level_scene(LevelScene::SceneFactory level_template) {
    // The new level is built before anything is torn down, so a failure leaves the present screen
    // as it was. A true result means the level is built and waiting, not that it is on screen yet.
    std::unique_ptr<Node> level = level_template ? level_template() : nullptr;
    if (!level) {
        log_error("UIHandler: the level could not be built; the screen stays");
        return false;
    }
    // Stored only after a successful build, so a failed call does not replace the template that
    // replays use.
    current_packed_level = std::move(level_template);
    NodeRef<Node> old(current_scene.get());
    if (Node* o = old.get()) {
        o->queue_free();
    }
    current_scene = level.get();
    pending_level_ = std::move(level);
    // One frame passes with no level on screen: the old one is freed at the end of
    // this frame, the new one added at the end of the next.
    pending_connection_.disconnect();
    pending_connection_ = get_tree()->process_frame.connect([this, old] {
        if (old.get()) {
            return;  // the old screen goes first
        }
        pending_connection_.disconnect();
        call_deferred([this] {
            // switch_screen() may have dropped the level between the frame signal and this call.
            // It has then lifted the pause itself.
            if (!pending_level_) {
                return;
            }
            if (Node* m = main()) {
                m->add_child(std::move(pending_level_));
            }
            // Already empty after the add. When the container is gone, this frees the level that
            // found no place.
            pending_level_.reset();
            // The pause is lifted last, so a restart from the pause popup stays paused until the
            // new level is in the tree.
            get_tree()->set_paused(false);
        });
    });
    return true;
}

void UIHandler::replay_current_level() {
    if (!current_packed_level) {
        log_warn("UIHandler: no level to replay");
        return;
    }
    // Passed by value, so run_level_scene() can move its copy back into current_packed_level.
    run_level_scene(current_packed_level);
}

// The sign of slide_from_x picks the side the new screen enters from, and the old one leaves by
// the other. With 720 the new screen goes from 720 to 0 and the old one from 0 to -720. With 0
// they swap without motion and free_after is not used; otherwise it is the delay before the old
// screen is freed.
void UIHandler::switch_screen(std::unique_ptr<Screen> screen, double slide_from_x,
                              double free_after) {
    Node* container = main();
    if (!container) {
        return;
    }
    // The leaving level may have been paused by one of its popups, and the new screen must not
    // inherit that.
    get_tree()->set_paused(false);
    // A level waiting to be added is dropped: the new screen wins.
    pending_connection_.disconnect();
    pending_level_.reset();
    // Read before current_scene is overwritten, as it is the last hold on the leaving screen.
    Node* old = current_scene.get();
    Screen* fresh = screen.get();
    current_scene = fresh;
    add_at_frame_end(std::move(screen), container);
    if (!old) {
        return;
    }
    if (slide_from_x == 0.0) {
        old->queue_free();
        return;
    }
    NodeRef<Node> old_ref(old);
    NodeRef<Screen> fresh_ref(fresh);
    const float from = static_cast<float>(slide_from_x);
    if (dynamic_cast<LevelScene*>(old)) {
        // A level stays beneath until it is freed; its interface layer would draw on top.
        if (auto* ui = old->get_node_as<CanvasLayer>("UI")) {
            ui->set_visible(false);
        }
    }
    // Queued after the add above. It works through references because either screen may be gone by
    // the time it runs.
    call_deferred([this, old_ref, fresh_ref, from, free_after] {
        Tween* tween = get_tween();
        if (!tween) {
            return;
        }
        if (Screen* s = fresh_ref.get()) {
            tween->interpolate_property(s, &Control::set_position, Vec2{from, 0.0f}, Vec2{},
                                        TRANSLATION_DURATION, Trans::Quad, Ease::Out);
            // Set at once, so the screen is not drawn at its resting place before the tween's
            // first step.
            s->set_position({from, 0.0f});
        }
        if (auto* leaving = dynamic_cast<Control*>(old_ref.get())) {
            tween->interpolate_property(leaving, &Control::set_position, Vec2{}, Vec2{-from, 0.0f},
                                        TRANSLATION_DURATION, Trans::Quad, Ease::Out);
        }
        if (Node* o = old_ref.get()) {
            // The old screen has to outlast its own slide, so it is freed by a timed callback,
            // which checks the reference again when it fires.
            tween->interpolate_callback(o, free_after, [old_ref] {
                if (Node* n = old_ref.get()) {
                    n->queue_free();
                }
            });
        }
        tween->start();
    });
}

void UIHandler::run_levels_window(bool animate, const std::string& levels_group_key_to_focus) {
    std::unique_ptr<Screen> levels = make_screen("UI/Levels");
    if (!levels) {
        return;
    }
    std::string key = levels_group_key_to_focus;
    // An empty key means the group the player is in, or "0" when there is no Global to ask.
    if (key.empty()) {
        Global* global = Global::of(*this);
        key = global ? global->game_state.get_active_levels_group_key() : "0";
    }
    levels->levels_group_key_to_focus = key;
    const double width = get_tree()->get_design_size().x;
    // The old screen is kept a fifth longer than the slide: a slide of 0.5 seconds would free it
    // after 0.6.
    switch_screen(std::move(levels), animate ? width : 0.0, 1.2 * TRANSLATION_DURATION);
}

void UIHandler::back_to_home(bool animate) {
    std::unique_ptr<Screen> home = make_screen("UI/Home");
    if (!home) {
        return;
    }
    const double width = get_tree()->get_design_size().x;
    // The negative width brings home in from the left, the reverse of the way to level selection.
    switch_screen(std::move(home), animate ? -width : 0.0, TRANSLATION_DURATION);
}

void UIHandler::run_daily_window() {
    std::unique_ptr<Screen> daily = make_screen("UI/Daily");
    if (!daily) {
        return;
    }
    switch_screen(std::move(daily), get_tree()->get_design_size().x, TRANSLATION_DURATION);
}

void UIHandler::run_editor_window(const std::string& level_id) {
    std::unique_ptr<Screen> editor = make_screen("Editor/LevelsEditor");
    if (!editor) {
        return;
    }
    editor->level_id = level_id;
    // A level played from outside (a file, a shared picture) is in no save yet: the
    // editor keeps it under a fresh id, as dropping its picture does.
    if (const auto* played = dynamic_cast<const LevelScene*>(current_scene.get());
        played && level_id.empty()) {
        // Must be read before switch_screen(), which makes the editor the current scene. A level
        // from the save gives nullptr here, and the editor then has nothing to import.
        editor->level_to_import = played->document_from_outside();
    }
    switch_screen(std::move(editor), 0.0, 0.0);
}

// --- popups ----------------------------------------------------------------------------

Node* UIHandler::level_ui() const {
    // Popups go into the scene's UI node, or into the scene itself when it has none, so they are
    // freed with it. The popups layer serves only when there is no scene.
    Node* scene = current_scene.get();
    if (scene) {
        if (Node* ui = scene->find_child("UI")) {
            return ui;
        }
        return scene;
    }
    return popups_layer();
}

// The popup itself goes at the end of the frame, but the reference is cleared at once, so the
// caller can store a new popup in it straight away.
void UIHandler::close_popup(NodeRef<Popup>& popup) {
    if (Popup* open = popup.get()) {
        open->queue_free();
    }
    popup = nullptr;
}

void UIHandler::show_win_popup(std::int64_t stars_number, const std::string& winned_group,
                               const std::string& winned_level, bool next_level_btn_active) {
    // The sound comes before the checks, so a win is heard even when no popup can be shown.
    play_win_sound();
    std::unique_ptr<WinPopupBase> popup = instantiate<WinPopupBase>("UI/WinPopup/WinPopup");
    Node* place = level_ui();
    // A screen still waiting to be added cannot start the popup (it needs the tree).
    if (!popup || !place || !place->is_inside_tree()) {
        return;
    }
    popup->winned_group = winned_group;
    popup->winned_level = winned_level;
    popup->next_level_btn_active = next_level_btn_active;
    if (const Global* global = Global::of(*this)) {
        popup->picked_up_stars = global->last_picked_up_stars.carried;
        popup->new_picked_up_stars = global->last_picked_up_stars.new_ones;
    }
    // The fields above are filled before the add, so they are ready when the popup enters the
    // tree. The star count and the animation follow once it is there.
    WinPopupBase* shown = place->add_child(std::move(popup));
    shown->stars_number = stars_number;
    shown->play_show_animation();
}

Popup* UIHandler::add_pausing(std::unique_ptr<Popup> popup) {
    Node* place = level_ui();
    if (!popup || !place) {
        return nullptr;
    }
    // Paused only when there is both a popup and a place for it. Otherwise the game would stand
    // still with nothing on screen to resume it.
    get_tree()->set_paused(true);
    return place->add_child(std::move(popup));
}

void UIHandler::show_pause(const char* template_name, const std::string& level_id) {
    std::unique_ptr<Popup> popup = make_popup(template_name);
    if (!popup || !level_ui()) {
        return;
    }
    // The earlier pause popup is closed only after the new one is known to have a place, so a
    // missing template leaves it open.
    close_popup(pause_popup);
    popup->level_id = level_id;
    pause_popup = add_pausing(std::move(popup));
}

void UIHandler::show_pause_popup() {
    show_pause("UI/PausePopup/PausePopup", "");
}

void UIHandler::show_pause_popup_for_user_levels(const std::string& level_id) {
    show_pause("UI/PausePopup/PausePopupPlayerLevels", level_id);
}

void UIHandler::hide_pause_popup() {
    close_popup(pause_popup);
}

// Gives nullptr when the popup cannot be shown, and the game is then not paused.
Popup* UIHandler::show_unlock_group_popup(const std::string& group_key) {
    std::unique_ptr<Popup> popup = make_popup("UI/UnlockLevelsGroup");
    if (popup) {
        popup->group_key = group_key;
    }
    return add_pausing(std::move(popup));
}

Popup* UIHandler::show_there_is_no_more_levels() {
    return add_pausing(make_popup("UI/ThereIsNoMoreLevels"));
}

void UIHandler::show_settings_popup() {
    std::unique_ptr<Popup> popup = make_popup("UI/Settings");
    if (!popup || !popups_layer()) {
        return;
    }
    // A second request replaces the open settings popup, whereas the shop keeps the one already
    // open.
    close_popup(setting_popup);
    setting_popup = popup.get();
    add_at_frame_end(std::move(popup), popups_layer());
}

void UIHandler::hide_settings() {
    close_popup(setting_popup);
}

void UIHandler::show_store_popup() {
    if (store_popup.get() || !popups_layer()) {
        return;  // one shop at a time
    }
    std::unique_ptr<Popup> popup = make_popup("UI/Shop");
    if (!popup) {
        return;
    }
    // Reached only when the shop is sure to open, so a refused request loads no video.
    if (Ads* ads = Ads::find(*get_tree())) {
        ads->loadVideo();
    }
    store_popup = popup.get();
    add_at_frame_end(std::move(popup), popups_layer());
}

void UIHandler::hide_store() {
    close_popup(store_popup);
}

void UIHandler::show_rate_us_popup() {
    std::unique_ptr<Popup> popup = make_popup("UI/RateUs");
    if (!popup || !popups_layer()) {
        return;
    }
    close_popup(rate_us_popup);
    popup->slides_in = false;  // it fades in instead
    // Starts fully transparent, so it does not flash up before the fade begins.
    popup->set_modulate(Color{1.0f, 1.0f, 1.0f, 0.0f});
    // Added at once and not at the end of the frame, because the fade below works on the popup in
    // its place.
    Popup* shown = popups_layer()->add_child(std::move(popup));
    rate_us_popup = shown;
    if (Tween* tween = get_tween()) {
        tween->interpolate_property(shown, &CanvasItem::set_modulate, Color{1.0f, 1.0f, 1.0f, 0.0f},
                                    Color{1.0f, 1.0f, 1.0f, 1.0f}, 0.5, Trans::Cubic, Ease::In);
        tween->start();
    }
}

void UIHandler::win_celebrated() {
    if (rate_us_after_win_) {
        // Cleared before the popup opens, so one setting of the flag gives one request at most.
        rate_us_after_win_ = false;
        show_rate_us_popup();
    }
}

void UIHandler::hide_rate_us_popup() {
    close_popup(rate_us_popup);
}

// --- sounds ------------------------------------------------------------------------------

void UIHandler::play(const char* player) {
    // The sound setting is read on every call, so a change takes effect from the next sound.
    if (!Global::sounds_on(*this)) {
        return;
    }
    get_node<AudioStreamPlayer>(player).play();
}

void UIHandler::play_basic_click_sound() {
    play("ButtonClick");
}

void UIHandler::play_win_sound() {
    play("WinLevel");
}

void UIHandler::play_coin_sound() {
    play("Money");
}

void UIHandler::play_camera_shutter_sound() {
    play("Camera");
}

void UIHandler::stop_win_sound() {
    // Does not look at the sound setting, so a win sound still playing can be stopped after sounds
    // are turned off.
    if (auto& p = get_node<AudioStreamPlayer>("WinLevel"); p.is_playing()) {
        p.stop();
    }
}

// --- system requests ------------------------------------------------------------------------

bool UIHandler::back_request() {
    // The order follows what lies on top: the popups layer, the scene's UI node, the scene's own
    // children, then the scene itself. The first to return true ends the search.
    if (offer_back_to_popups(popups_layer())) {
        return true;
    }
    Node* scene = current_scene.get();
    if (!scene) {
        return false;
    }
    if (Node* ui = scene->find_child("UI"); offer_back_to_popups(ui)) {
        return true;
    }
    // Needed for scenes without a UI node, where level_ui() puts popups directly under the scene.
    if (offer_back_to_popups(scene)) {
        return true;
    }
    SystemRequestHandler* handler = live_handler(scene);
    return handler && handler->on_back_request();
}

void UIHandler::app_background() {
    // Goes to the current scene alone; popups are not told.
    if (auto* handler = dynamic_cast<SystemRequestHandler*>(current_scene.get())) {
        handler->on_app_background();
    }
}

void UIHandler::_input(InputEvent& event) {
    if (event.type == InputEvent::Type::Back && !event.handled) {
        back_request();
        // Set whether or not anything took the request, so a later reader that checks the flag
        // leaves the event alone.
        event.handled = true;
    }
    Node::_input(event);
}

}  // namespace kv
