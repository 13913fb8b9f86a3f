/*
 * Runs one playable level, from the children made in the constructor to the request for a replay
 * or the handing over of a win. `_ready` adds the craft and connects its signals, and after that
 * those signals drive most of the code: aiming changes the zoom, a rest or a death leads to
 * `replay_current_level`, and a win reaches Global through a delayed callback. `stars_number`,
 * read through `is_won`, is the state that keeps the pause popup and the rest notice away after a
 * win. Nodes are looked up by name or path, so the names given here must match the lookups.
 */
#include "game/Levels/Level.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/io/FileSystem.h"
#include "engine/platform/Platform.h"
#include "engine/render/Assets.h"
#include "engine/render/Camera2D.h"
#include "engine/render/Starfield.h"
#include "engine/scene/CanvasLayer.h"
#include "engine/scene/SceneTree.h"
#include "engine/scene/Templates.h"
#include "engine/scene/Tween.h"
#include "game/Collectables/CollectableStar.h"
#include "game/Documents/HintDocument.h"
#include "game/Global/Ads.h"
#include "game/Global/Global.h"
#include "game/Global/Popup.h"
#include "game/Global/UIHandler.h"
#include "game/Levels/LevelText.h"
#include "game/Levels/MechanicIntros.h"
#include "game/Player/Aimer.h"
#include "game/Player/DefaultPlayer.h"
#include "game/UI/BuyShipSuggestion.h"
#include "game/UI/TopBar/HUD.h"

namespace kv {

namespace {

// Holds only until a level document with a start point moves the "PlayerPos" marker.
const Vec2 DEFAULT_START{360.0f, 1100.0f};
const char* const LOST_IN_SPACE = "Lost in space: trying again";
const char* const OUT_OF_TIME = "Out of time: trying again";
const char* const STUCK = "Stuck on a planet: trying again";

}  // namespace

Level::Level(std::string name) : Node2D(std::move(name)) {
    add_to_group("level");
    // Deep space behind everything, in screen space so zooming keeps it crisp.
    auto* background = make_child<CanvasLayer>("Background");
    background->set_layer(-1);
    background->make_child<Starfield>("Starfield");
    auto* cam = make_child<Camera2D>("Camera2D");
    cam->set_offset(Global::WINDOW_DEV_SIZE / 2.0f);
    make_child<Node2D>("PlayerPos")->set_position(DEFAULT_START);
    auto* ui = make_child<CanvasLayer>("UI");
    auto* count_down = ui->make_child<Node2D>("CountDown");
    count_down->set_position(Global::WINDOW_DEV_SIZE / 2.0f);
    // Stays hidden until `set_counter` or `on_craft_rested` has something to say.
    count_down->hide();
    count_down->make_child<LevelText>("Label");
    // What the countdown is for, in a line under the number.
    auto* reason = count_down->make_child<LevelText>("Reason");
    reason->set_font_size(44.0f);
    reason->set_position({0.0f, 150.0f});
    ui->make_child<HUD>("HUD");
    // Three animators rather than one: `set_counter` calls `stop_all` on "Tween", which must not
    // reach a replay waiting on "DieTween" or a result waiting on "WinTween".
    make_child<Tween>("Tween");
    make_child<Tween>("DieTween");
    make_child<Tween>("WinTween");
}

Level::~Level() = default;

Node2D* Level::get_player_pos() const {
    return get_node_as<Node2D>("PlayerPos");
}

Tween* Level::get_tween(const std::string& name) const {
    return get_node_as<Tween>(name);
}

Camera2D* Level::craft_camera() const {
    return camera.get();
}

Aimer* Level::hud_aimer() const {
    return get_node_as<Aimer>("SpaceShip/Aimer");
}

HUD* Level::get_hud() const {
    return get_node_as<HUD>("UI/HUD");
}

// Without a tree or without Ads the height is 0, which `set_up_a_b` takes as no banner.
double Level::banner_height() const {
    const Ads* ads = get_tree() ? Ads::find(*get_tree()) : nullptr;
    return ads ? ads->banner_height() : 0.0;
}

void Level::_ready() {
    Node2D::_ready();
    if (get_tree()->get_nodes_in_group("target").empty()) {
        log_warn("Level '{}' has no target: it cannot be won", get_name());
    }
    // Rounded before `add_player` and the HUD copy it below, so that aimer, HUD and the star
    // rating in `win` all work with the same limit.
    max_stretching_distance = std::round(max_stretching_distance);
    camera = get_node_as<Camera2D>("Camera2D");
    if (Camera2D* cam = camera.get()) {
        cam->make_current();
    }
    // A tutorial comes with the built level; only then is there a layer to follow the
    // camera, after the level's own tweens have moved it.
    tutorial_layer = get_node_as<Node2D>("UI/Tutorial");
    if (tutorial_layer.get()) {
        get_tree()->register_ticker(TickPhase::Tweens, this);
    }
    add_player();
    for (Node* item : get_tree()->get_nodes_in_group(CollectableStar::GROUP)) {
        // The group spans the whole tree, so only items beneath this level are counted.
        star_items += is_a_parent_of(item) ? 1 : 0;
    }
    if (HUD* hud = get_hud()) {
        hud->max_stretching_distance = max_stretching_distance;
        hud->show_picked_up_stars(0, star_items);
    }
    BuyShipSuggestion::offer(*this, suggest_spaceship_key);
    MechanicIntros::offer(*this);
    // `zoom` starts at 1, so a level with another `initial_zoom` opens with that view, holds it
    // for 0.5 s and then lets `zoom_back` return to 1 in another 0.5 s. The tutorial starts after
    // that, about 1 s in; with equal values it starts at once.
    if (initial_zoom != zoom) {
        apply_zoom(initial_zoom);
        if (Tween* tween = get_tween("Tween")) {
            tween->interpolate_callback(this, 0.5, [this] { zoom_back(); });
            tween->start();
        }
    } else {
        star_tutorial();
    }
    Ads* ads = Ads::find(*get_tree());
    if (ads) {
        ads->load_ads();
        ads->showBanner();
    }
    if (ads) {
        banner_ = ads->banner_load_finished.connect(sigc::mem_fun(*this, &Level::set_up_a_b));
    }
    get_tree()->screen_resized.connect(sigc::mem_fun(*this, &Level::set_up_a_b));
    // The signals above only report later changes, so the first framing is made by hand. It needs
    // `camera`, which was set earlier in this method.
    set_up_a_b();
    set_physics_process(true);
}

void Level::_physics_process(double delta) {
    Node2D::_physics_process(delta);
    ++played_ticks;
}

void Level::_exit_tree() {
    // Cut first, so that a banner that finishes loading later cannot call `set_up_a_b` on a level
    // that has left the tree.
    banner_.disconnect();
    if (SceneTree* tree = get_tree()) {
        if (Ads* ads = Ads::find(*tree)) {
            ads->hideBanner();
        }
    }
    Node2D::_exit_tree();
}

// A forced craft takes precedence over the one Global names; "Default" becomes "Player/Default".
std::string Level::craft_template() const {
    return forced_player.empty() ? Global::spacecraft_template(*this) : "Player/" + forced_player;
}

void Level::add_player() {
    std::unique_ptr<DefaultPlayer> craft =
        Templates::instantiate_as<DefaultPlayer>(craft_template());
    if (!craft) {
        log_error("Level '{}': no spacecraft template '{}', using the default", get_name(),
                  craft_template());
        craft = Templates::instantiate_as<DefaultPlayer>("Player/Default");
    }
    // With not even the default craft, the level runs on with `player` and `aimer` empty. This is
    // why the methods that use them test for null.
    if (!craft) {
        return;
    }
    // `hud_aimer` finds the aimer under "SpaceShip/Aimer", so this name must stay in step with
    // that path. The signals are connected before `add_child`, so nothing the craft emits while it
    // enters the tree is missed.
    craft->set_name("SpaceShip");
    craft->counting_down.connect(sigc::mem_fun(*this, &Level::set_counter));
    craft->win.connect(sigc::mem_fun(*this, &Level::win));
    craft->star_collected.connect(sigc::mem_fun(*this, &Level::on_star_collected));
    craft->dead.connect(sigc::mem_fun(*this, &Level::die));
    craft->rested.connect(sigc::mem_fun(*this, &Level::on_craft_rested));
    HUD* hud = get_hud();
    if (hud) {
        craft->update_hud.connect(sigc::mem_fun(*hud, &HUD::update_stars_progress));
        hud->force_multiplier = craft->get_force_multiplier();
    }
    if (Aimer* craft_aimer = craft->get_aimer()) {
        aimer = craft_aimer;
        if (hud) {
            craft_aimer->update_hud.connect(sigc::mem_fun(*hud, &HUD::update_stars_progress));
        }
        craft_aimer->update_zoom.connect(sigc::mem_fun(*this, &Level::update_zoom));
        craft_aimer->max_stretching_distance = max_stretching_distance;
    }
    if (const Node2D* start = get_player_pos()) {
        craft->set_position(start->get_position());
    }
    // The tree takes ownership here; `player` only refers to the craft.
    player = add_child(std::move(craft));
}

// Works out the zoom ellipse and the camera framing from the current screen and banner. On a 720 x
// 1280 view without a banner, `a` is 360 - 72 = 288 and `b` is 640 - 128 = 512. A banner of height
// 100 lowers `b` to 462. Runs again on every resize and banner load, so each branch must leave a
// complete state behind.
void Level::set_up_a_b() {
    const Vec2 view = get_tree()->get_design_size();
    const Vec2 half = view / 2.0f;
    const double banner = banner_height();
    a = half.x - half.x / 5.0;
    b = half.y - half.y / 5.0 - banner / 2.0;
    view_centre = half;
    if (Camera2D* cam = camera.get()) {
        cam->set_offset(Global::WINDOW_DEV_SIZE / 2.0f);
        // The banner must not cover the craft (which starts near the bottom): the level's
        // 720 x 1280 shows in the screen above the banner, smaller when that is too low.
        // The view only: the drag comes from the finger's pull on the screen.
        if (banner > 0.0) {
            const Vec2 above{view.x, view.y - static_cast<float>(banner)};
            // With a 100 high banner on a 720 x 1280 view, 1180 remain: the scale is 1180 / 1280,
            // about 0.92, and the centre moves up to y = 590. On a 720 x 1600 view 1500 remain,
            // and the cap of 1 keeps the level from being enlarged.
            const float scale = std::min(
                {1.0f, above.x / Global::WINDOW_DEV_SIZE.x, above.y / Global::WINDOW_DEV_SIZE.y});
            view_centre = above / 2.0f;
            cam->set_framing(view_centre, scale);
        } else {
            // Needed when a banner that was there before is gone: the earlier framing would
            // otherwise stay.
            cam->clear_framing();
        }
    }
    // The interface layer is not centred like the level: on a taller screen the
    // countdown keeps to the middle of what the player sees.
    get_node<Node2D>("UI/CountDown").set_position(half);
}

// Each step of the movement goes through `apply_zoom`, which starts its own 0.2 s glide, so the
// camera trails slightly behind the value given here. The tutorial callback has the same 0.5 s
// length as the movement and so falls at its end.
void Level::zoom_back() {
    Tween* tween = get_tween("Tween");
    if (!tween) {
        return;
    }
    tween->interpolate_callback(this, 0.5, [this] { star_tutorial(); });
    tween->interpolate_method<double>(
        this, [this](double z) { apply_zoom(z); }, initial_zoom, 1.0, 0.5, Trans::Cubic, Ease::Out);
    tween->start();
}

// `zoom` is the value being aimed for, while the camera's own zoom is what shows at the moment.
// Repeated calls with the same target return early and leave the running glide alone.
void Level::apply_zoom(double new_zoom) {
    if (zoom == new_zoom) {
        return;
    }
    zoom = new_zoom;
    Camera2D* cam = camera.get();
    Tween* tween = get_tween("Tween");
    if (cam && tween) {
        const Vec2 target{static_cast<float>(new_zoom), static_cast<float>(new_zoom)};
        // The old glide goes first, or two would set the camera's zoom at once. The new one starts
        // from the zoom now showing, so a change of target halfway causes no jump.
        tween->remove(cam, "zoom");
        tween->interpolate_property(cam, &Camera2D::set_zoom, cam->get_zoom(), target, 0.2,
                                    Trans::Cubic, Ease::Out, 0.0, "zoom");
        tween->start();
    }
}

// Moves the point by the offset between the camera's centre and the screen's. With the camera at
// (360, 640) on a 720 x 1600 view, the level point (360, 1100) lands at (360, 1260). Without a
// camera or tree the point comes back unchanged.
Vec2 Level::tutorial_position(Vec2 level_point) const {
    const Camera2D* cam = camera.get();
    if (!cam || !get_tree()) {
        return level_point;
    }
    // The level's camera holds its point at the screen's centre whatever the zoom.
    return level_point - cam->get_camera_screen_center() + get_tree()->get_design_size() / 2.0f;
}

void Level::_tick(TickPhase phase, double /*delta*/) {
    Node2D* tutorial = tutorial_layer.get();
    const Camera2D* cam = camera.get();
    if (phase != TickPhase::Tweens || !tutorial || !cam) {
        return;
    }
    // The camera zooms about the screen's centre: so does the layer, with the zoom the
    // camera shows this frame, which keeps the finger on the point it drags.
    const Vec2 view = get_tree()->get_design_size();
    const Transform2D now = cam->get_canvas_transform_for(view);
    // Only a shift: where the level's origin lies with the camera unzoomed. Its inverse takes a
    // point placed with `tutorial_position` back to level coordinates, and `now` then carries it
    // to where the camera shows it this frame. The order of the product matters.
    const Transform2D unzoomed{{1.0f, 0.0f}, {0.0f, 1.0f}, tutorial_position({})};
    tutorial->set_transform(now * unzoomed.affine_inverse());
}

// Measures the offset on the screen, not in the level, since the ellipse is given in screen units.
// With `a` = 288 and `b` = 512, an offset of (0, 256) gives 0.25 and so stays at 1, while (288,
// 512) gives 1 + 1 = 2. On the ellipse itself the sum is exactly 1, so the zoom sets in without a
// jump.
void Level::update_zoom(Vec2 g_aimer_pos) {
    Camera2D* cam = camera.get();
    if (!cam) {
        return;
    }
    const Vec2 view = get_tree()->get_design_size();
    const Vec2 on_screen = cam->get_canvas_transform_for(view).xform(g_aimer_pos);
    const double dx = view_centre.x - on_screen.x;
    const double dy = view_centre.y - on_screen.y;
    const double new_zoom = std::max(1.0, dx * dx / (a * a) + dy * dy / (b * b));
    if (static_cast<double>(cam->get_zoom().x) != new_zoom) {
        apply_zoom(new_zoom);
    }
}

// Shows one number and books the next call for itself a second later: 3 leads to 2, 1 and 0, and
// at 0 the chain ends. The restart does not come from here but from the craft's `dead` signal.
void Level::set_counter(std::int64_t sec) {
    auto* panel = get_node_as<CanvasItem>("UI/CountDown");
    auto* label = get_node_as<LevelText>("UI/CountDown/Label");
    Tween* tween = get_tween("Tween");
    if (!panel || !label || !tween) {
        return;
    }
    panel->show();
    label->set_text(std::to_string(sec));
    auto& reason = get_node<LevelText>("UI/CountDown/Reason");
    const DefaultPlayer* craft = player.get();
    // Read again for each number, so the line follows the craft if its state changes during the
    // countdown. Without a craft it falls back to the time message.
    reason.set_text(craft && craft->counting_down_out_of_range ? LOST_IN_SPACE : OUT_OF_TIME);
    // The zoom uses this animator too, so this reaches its movements as well as those of the
    // previous number.
    tween->stop_all();
    tween->interpolate_property(label, &Node2D::set_scale, Vec2{1.0f, 1.0f}, Vec2{1.5f, 1.5f}, 0.5,
                                Trans::Cubic, Ease::Out);
    // The fade takes 1.1 s but the next number comes after 1 s, so it takes over just before the
    // old one is gone. Both movements name their start values, which puts the label back to full
    // size and opacity each time.
    tween->interpolate_property(label, &CanvasItem::set_modulate, Color{1, 1, 1, 1},
                                Color{1, 1, 1, 0}, 1.1, Trans::Cubic, Ease::In);
    if (sec > 0) {
        tween->interpolate_callback(this, 1.0, [this, sec] { set_counter(sec - 1); });
    }
    tween->start();
}

void Level::on_craft_rested() {
    // `resting_` is set once and not cleared, so a repeated signal cannot book a second replay.
    // After a win the result has precedence.
    if (is_won() || resting_) {
        return;
    }
    resting_ = true;
    // Lying on a plain planet the craft would wait out its whole flight time: say so and
    // start again as soon as after a crash.
    get_node<CanvasItem>("UI/CountDown").show();
    get_node<LevelText>("UI/CountDown/Label").set_text("");
    get_node<LevelText>("UI/CountDown/Reason").set_text(STUCK);
    if (Tween* tween = get_tween("DieTween")) {
        tween->interpolate_callback(this, 1.0, [this] { replay_current_level(); });
        tween->start();
    }
}

// Without an explosion the replay is asked for at once. Otherwise the effects scale with the
// craft's speed at this moment, and the replay waits 1 s so that they can be seen.
void Level::die(bool did_exploid) {
    if (!did_exploid) {
        replay_current_level();
        return;
    }
    const DefaultPlayer* craft = player.get();
    const double v = craft ? craft->velocity.length() : 0.0;
    Tween* tween = get_tween("DieTween");
    if (Camera2D* cam = camera.get(); cam && tween) {
        // The camera's x starts at 20 times the speed, so 14 for a speed of 0.7, and swings back
        // to 0 within 0.5 s. Only x is set; y keeps its current value. The end value of 0 takes
        // for granted that the camera rests at x = 0.
        tween->interpolate_method<double>(
            cam,
            [cam](double x) {
                cam->set_position({static_cast<float>(x), cam->get_position().y});
            },
            20.0 * v, 0.0, 0.5, Trans::Elastic, Ease::Out);
    }
    if (Global::vibration_on(*this)) {
        // Rounded: the speed is a float, and 200 × 0.7f would truncate to 139.
        Platform::current().vibrate(static_cast<int>(std::lround(200.0 * v)));
    }
    if (tween) {
        tween->interpolate_callback(this, 1.0, [this] { replay_current_level(); });
        tween->start();
    }
}

// The multiplier arrives times 1000, so with a limit of 500 a value of 1200 rates the force
// against 500 * 1200 / 1000 = 600. `stars_number` is set before `stars_earned` goes out, so
// listeners already see the new rating.
void Level::win(double used_force, double force_multiplier_x1000) {
    stars_number = Global::calculate_stars_number(
        used_force, max_stretching_distance * force_multiplier_x1000 / 1000.0);
    stars_earned(stars_number);
    const std::int64_t stars = stars_number;
    const int picked_up = player.get() ? player->collected_stars : 0;
    if (Tween* tween = get_tween("WinTween")) {
        // Stars and picked-up items are captured by value: the result handed over is that of the
        // moment of the win, whatever happens to the craft in the 0.7 s between.
        tween->interpolate_callback(this, 0.7, [this, stars, picked_up] {
            // A level already replaced by another screen shows no result on that screen.
            UIHandler* ui = UIHandler::of(*this);
            if (is_queued_for_deletion() || (ui && ui->current_scene.get() != this)) {
                return;
            }
            if (Global* global = Global::of(*this)) {
                global->win_active_level(static_cast<int>(stars), picked_up);
            }
        });
        tween->start();
    }
}

void Level::on_star_collected(int collected) {
    if (HUD* hud = get_hud()) {
        hud->show_picked_up_stars(collected, star_items);
    }
}

void Level::show_hint() {
    std::string group = "0";
    std::string level = "0";
    const Global* global = Global::of(*this);
    if (global) {
        group = global->game_state.get_active_levels_group_key();
        level = global->game_state.get_active_level();
    }
    std::string file = Assets::path("levels/hints/" + group + "-" + level + ".json");
    // A hint the developer tools recorded stands in for the shipped one.
    if (const DeveloperHooks* tools = global ? global->developer_tools() : nullptr) {
        // The recorded path is used only if a file exists there; otherwise the shipped path stays.
        if (const std::string recorded = tools->hint_path(group, level);
            FileSystem::local().is_file(recorded)) {
            file = recorded;
        }
    }
    HintDocumentResult hint = HintDocument::load_file(file);
    if (!hint.ok()) {
        log_info("EL Hint MICH MIJOUDA YA FOULAN");
        log_info("Level: no hint Levels/Hints/{}-{}: {}", group, level, hint.error);
        return;
    }
    add_hint(*hint.document);
}

void Level::add_hint(const HintDocument& hint) {
    // Set here and not in `show_hint`, so a hint that fails to load leaves the flag, and with it
    // `hud_hint_active`, false.
    is_hint_active = true;
    Node* drawn = add_child(hint.make_node());
    // Above the bodies and the craft (the interface draws on its own layer above).
    move_child(drawn, get_child_count() - 1);
}

bool Level::on_back_request() {
    UIHandler* ui = UIHandler::of(*this);
    // Once won, the level only waits for its result: leaving now would lose the win.
    if (ui && !ui->pause_popup.get() && !is_won()) {
        ui->play_basic_click_sound();
        show_pause();
    }
    // The answer is the same whether or not a popup opened.
    return true;
}

void Level::show_pause() {
    if (UIHandler* ui = UIHandler::of(*this)) {
        ui->show_pause_popup();
    }
}

void Level::on_app_background() {
    // Unlike the back request this plays no click, as the player pressed nothing in the game.
    UIHandler* ui = UIHandler::of(*this);
    // A popup that pauses (win, group unlocked, pause) already holds the player.
    if (ui && !ui->pause_popup.get() && !get_tree()->is_paused() && !is_won()) {
        show_pause();
    }
}

void Level::replay_current_level() {
    // Returns before `restarting` is emitted, so with `auto_restart` off listeners hear of no
    // replay either.
    if (!auto_restart) {
        return;
    }
    restarting();
    if (UIHandler* ui = UIHandler::of(*this)) {
        ui->replay_current_level();
    } else {
        log_warn("Level '{}' cannot restart: no screen manager runs it", get_name());
    }
}

}  // namespace kv
