/*
 * Draws the controls over a level and links aiming, launch, items and win to them. `_ready` places
 * the parts, then polls until the level has an aimer; from then on that aimer's signals move the
 * star bar while aiming and slide the tray away at release. Using an item spends it from the game
 * state, acts on the level or the frozen groups, and rebuilds the tray. Slides and star animations
 * share one tween, while each freeze runs a timer that `_process` reads for the veil and the
 * countdown.
 */
#include "game/UI/TopBar/HUD.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/scene/SceneTree.h"
#include "engine/scene/Timer.h"
#include "engine/scene/Tween.h"
#include "engine/ui/BaseButton.h"
#include "engine/ui/BoxContainer.h"
#include "engine/ui/ColorRect.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/TextureButton.h"
#include "engine/ui/TextureRect.h"
#include "game/Global/Ads.h"
#include "game/Global/Global.h"
#include "game/Global/UIHandler.h"
#include "game/Global/UITheme.h"
#include "game/Massive/Freezable.h"
#include "game/Massive/MassiveCore.h"
#include "game/Player/Aimer.h"
#include "game/UI/HudLevel.h"
#include "game/UI/Layout.h"
#include "game/UI/UIButtons.h"
#include "game/UI/UseSpecialItem.h"

namespace kv {

namespace {

constexpr float BUTTON = 96.0f;
/// 48 dp on a 360-dp-wide phone (the 720-unit canvas shows 2 units per dp there).
constexpr float TOGGLE = 96.0f;
constexpr float BAR_WIDTH = 330.0f;
constexpr float STAR = 58.0f;
const char* const FROZEN_GROUPS[] = {"moving_massives", "massive", "stargate"};

// Each row holds anchors, as shares of the parent, then offsets from them, both as left, top,
// right, bottom. On a 720-wide HUD, RestartLevel spans x from 720 - 20 - 96 = 604 to 700.
constexpr LayoutElement LAYOUT[] = {
    {"PauseButton", {0.0f, 0.0f, 0.0f, 0.0f}, {20.0f, 20.0f, 20.0f + BUTTON, 20.0f + BUTTON}},
    {"RestartLevel", {1.0f, 0.0f, 1.0f, 0.0f}, {-20.0f - BUTTON, 20.0f, -20.0f, 20.0f + BUTTON}},
    {"Level", {0.5f, 0.0f, 0.5f, 0.0f}, {-180.0f, 18.0f, 180.0f, 70.0f}},
    {"StarsProgress",
     {0.5f, 0.0f, 0.5f, 0.0f},
     {-BAR_WIDTH / 2, 76.0f, BAR_WIDTH / 2, 76.0f + STAR}},
    {"PickedUpStars", {0.5f, 0.0f, 0.5f, 0.0f}, {-70.0f, 142.0f, 70.0f, 186.0f}},
    {"PickedUpStars/Icon", {0.0f, 0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 44.0f, 0.0f}},
    {"PickedUpStars/Count", {0.0f, 0.0f, 1.0f, 1.0f}, {50.0f, 0.0f, 0.0f, 0.0f}},
    {"ButtonsContainer/ButtonsGroup", {0.0f, 0.0f, 1.0f, 1.0f}, {0.0f, 0.0f, 0.0f, 0.0f}},
    {"FreezeShade", {0.0f, 0.0f, 1.0f, 1.0f}, {0.0f, 0.0f, 0.0f, 0.0f}},
    {"FreezeLeft", {0.5f, 0.0f, 0.5f, 0.0f}, {-180.0f, 140.0f, 180.0f, 190.0f}},
};

/// The icy veil over the level while a freeze lasts.
const Color FREEZE_TINT{0.55f, 0.85f, 1.0f, 0.13f};

/// Where each star sits along the bar: at the unused share from which it is earned.
constexpr float STAR_AT[] = {0.0f, 1.0f / 3.0f, 2.0f / 3.0f};
/// A star the aim now in hand would lose.
const Color DIMMED_STAR{0.35f, 0.35f, 0.45f, 0.6f};

// Walks the frozen groups and calls the member function that fits each node's type; a node of
// neither type is passed over. Taking the functions as arguments makes freezing and unfreezing
// cover the same groups by the same rules.
void call_on_groups(SceneTree& tree, void (Freezable::*freezable)(), void (MassiveCore::*body)()) {
    for (const char* group : FROZEN_GROUPS) {
        for (Node* node : tree.get_nodes_in_group(group)) {
            if (auto* massive = dynamic_cast<MassiveCore*>(node)) {
                (massive->*body)();
            } else if (auto* frozen = dynamic_cast<Freezable*>(node)) {
                (frozen->*freezable)();
            }
        }
    }
}

}  // namespace

// Creates the parts before `Layout::apply`, which finds them by path. Whatever depends on the
// level or the scene tree waits for `_ready`.
HUD::HUD(std::string name) : Control(std::move(name)) {
    const UITheme& theme = UITheme::get();
    set_anchors(0.0f, 0.0f, 1.0f, 1.0f);
    // The level under the HUD takes the drags: only the HUD's buttons stop touches.
    set_mouse_filter(MouseFilter::Ignore);
    make_child<Tween>("Tween");

    // First, so it lies under every control: the level shows through it.
    auto* frozen = make_child<ColorRect>("FreezeShade", FREEZE_TINT);
    freeze_shade_ = frozen;
    frozen->set_mouse_filter(MouseFilter::Ignore);
    frozen->hide();
    auto* frozen_left = make_child<Label>("FreezeLeft", "");
    frozen_left->set_style(theme.heading);
    frozen_left->set_modulate(Color{0.7f, 0.93f, 1.0f, 1.0f});
    frozen_left->set_align(HAlign::Center);
    frozen_left->hide();
    freeze_left_ = frozen_left;

    auto* caption = make_child<Label>("Level", "Level 1");
    caption->set_style(theme.heading);
    // The lambda calls the virtual `on_pause_pressed` at the press, not now, so a derived HUD's
    // override is reached.
    UIButtons::on_press(*UIButtons::add_icon(*this, "PauseButton", "ui/pause", BUTTON), *this,
                        [this] { on_pause_pressed(); });
    UIButtons::on_press(
        *UIButtons::add_icon(*this, "RestartLevel", "ui/restart", BUTTON), *this,
        [this] {
            if (UIHandler* ui = UIHandler::of(*this)) {
                ui->replay_current_level();
            }
        },
        true);

    auto* stars = make_child<Control>("StarsProgress");
    stars->set_mouse_filter(MouseFilter::Ignore);
    auto* bar = stars->make_child<ProgressBar>("ProgressBar");
    bar->set_fill_color(theme.gold);
    bar->set_rect({{0.0f, STAR * 0.25f}, {BAR_WIDTH, STAR * 0.5f}});
    bar->set_value(100.0);
    // The band edges, under the bar: the fill's end left of a mark loses that star.
    for (int i = 1; i < 3; ++i) {
        auto* mark = stars->make_child<ColorRect>("BandMark" + std::to_string(i), theme.star_white);
        // The first mark is centred on 330 / 3 = 110 and so starts at 108.5. Its top, 58 * 0.75 =
        // 43.5, meets the bar's lower edge (14.5 + 29).
        mark->set_rect({{BAR_WIDTH * STAR_AT[i] - 1.5f, STAR * 0.75f}, {3.0f, STAR * 0.45f}});
        mark->set_mouse_filter(MouseFilter::Ignore);
    }
    for (int i = 0; i < 3; ++i) {
        auto* star = stars->make_child<TextureRect>("Star" + std::to_string(i + 1));
        star->set_texture("Assets/Imgs/golden_star.png");
        star->set_expand(true);
        star->set_stretch_mode(TextureRect::Stretch::KeepAspectCentered);
        // Star 1 starts at the bar's left end instead of sticking out of it. The others are
        // centred on their marks: star 2 spans 110 - 29 = 81 to 139.
        star->set_rect({{BAR_WIDTH * STAR_AT[i] - (i == 0 ? 0.0f : STAR / 2), 0.0f}, {STAR, STAR}});
        // The central pivot keeps a star in place while `hide_star` shrinks it.
        star->set_pivot_offset({STAR / 2, STAR / 2});
        star->set_mouse_filter(MouseFilter::Ignore);
    }

    // The star items of the level: picked up so far / held. Hidden in levels without any.
    auto* picked = make_child<Control>("PickedUpStars");
    picked->set_mouse_filter(MouseFilter::Ignore);
    picked->hide();
    auto* icon = picked->make_child<TextureRect>("Icon");
    icon->set_texture("Assets/Imgs/Collectables/star.png");
    icon->set_expand(true);
    icon->set_stretch_mode(TextureRect::Stretch::KeepAspectCentered);
    icon->set_mouse_filter(MouseFilter::Ignore);
    auto* count = picked->make_child<Label>("Count", "0/0");
    count->set_style(theme.heading);
    count->set_align(HAlign::Left);

    auto* toggles = make_child<Control>("SpecialItemsControlBtns");
    toggles->set_mouse_filter(MouseFilter::Ignore);
    toggles->set_size({TOGGLE, TOGGLE});
    UIButtons::on_press(*UIButtons::add_icon(*toggles, "UP", "ui/tray_up", TOGGLE), *this,
                        [this] { open_tray(); });
    UIButtons::on_press(*UIButtons::add_icon(*toggles, "Down", "ui/tray_down", TOGGLE), *this,
                        [this] { close_tray(true); });

    auto* tray = make_child<Panel>("ButtonsContainer");
    tray->set_fill_color(theme.panel);
    tray->set_border_color(theme.panel_border);
    // The tray's buttons stand side by side, each as wide as its minimum size.
    auto* row = tray->make_child<HBoxContainer>("ButtonsGroup");
    row->set_separation(0.0f);
    row->set_mouse_filter(MouseFilter::Ignore);
    Layout::apply(*this, LAYOUT);
}

void HUD::show_picked_up_stars(int collected, int total) {
    auto* picked = get_node_as<Control>("PickedUpStars");
    auto* count = get_node_as<Label>("PickedUpStars/Count");
    if (!picked || !count) {
        return;
    }
    picked->set_visible(total > 0);
    count->set_text(std::to_string(collected) + "/" + std::to_string(total));
}

Tween* HUD::get_tween() const {
    return get_node_as<Tween>("Tween");
}

HudLevel* HUD::get_level() const {
    // The search starts at the parent and stops at the nearest level above, so the HUD may sit at
    // any depth below it.
    for (Node* n = get_parent(); n; n = n->get_parent()) {
        if (auto* level = dynamic_cast<HudLevel*>(n)) {
            return level;
        }
    }
    return nullptr;
}

double HUD::banner_height() const {
    // Without a scene tree or ads the banner takes no room, and the heights count from the full
    // HUD.
    const Ads* ads = get_tree() ? Ads::find(*get_tree()) : nullptr;
    return ads ? ads->banner_height() : 0.0;
}

// With a HUD 1280 high and a banner of 100, the raised top is 1050 and the lowered one 1190. Both
// are computed afresh at each call, so a new banner or screen size counts from the next placement
// on.
float HUD::raised_height() const {
    return get_size().y - 130.0f - static_cast<float>(banner_height());
}

float HUD::lowered_height() const {
    return get_size().y + 10.0f - static_cast<float>(banner_height());
}

void HUD::_ready() {
    Control::_ready();
    get_node<CanvasItem>("ButtonsContainer").hide();
    std::string active = "0";
    if (Global* global = Global::of(*this)) {
        active = global->game_state.get_active_level();
    }
    auto& caption = get_node<Label>("Level");
    long long shown = 1;
    try {
        // Levels are stored from 0 and shown from 1: "4" becomes "Level 5". Text that is no
        // number, or one too large, throws and leaves the caption at 1.
        shown = std::stoll(active) + 1;
    } catch (...) {
        log_warn("HUD: active level '{}' is not a number", active);
    }
    caption.set_text("Level " + std::to_string(shown));
    get_node<CanvasItem>("SpecialItemsControlBtns/Down").hide();
    // Without a level there is nothing to follow: the HUD keeps its caption but gets no
    // connections, no aimer wait and no per-frame work.
    if (!get_level()) {
        return;
    }
    // The banner's height enters the resting heights, so the toggles and the tray are placed again
    // once it has loaded.
    if (Ads* ads = Ads::find(*get_tree())) {
        banner_ = ads->banner_load_finished.connect(
            sigc::mem_fun(*this, &HUD::update_special_items_buttons));
    }
    resized_ = get_tree()->screen_resized.connect(
        sigc::mem_fun(*this, &HUD::update_special_items_buttons));
    won_ = get_level()->hud_won().connect(
        [this](std::int64_t /*stars*/) { disable_leaving_buttons(); });
    update_special_items_buttons();
    wait_for_aimer();
    set_process(true);
}

void HUD::_process(double delta) {
    Control::_process(delta);
    // The freeze lasts as long as its longest running end: shown as a veil and the seconds left.
    // Kept lists, not a search of the children: this runs every frame of every flight.
    double left = 0.0;
    // An ended freeze frees its timer, which empties the reference here; dropping those first
    // makes the dereference below valid.
    std::erase_if(freeze_ends_, [](const NodeRef<Timer>& end) { return !end; });
    for (const NodeRef<Timer>& end : freeze_ends_) {
        left = std::max(left, end->get_time_left());
    }
    CanvasItem* shade = freeze_shade_.get();
    Label* label = freeze_left_.get();
    if (!shade || !label) {
        return;
    }
    shade->set_visible(left > 0.0);
    label->set_visible(left > 0.0);
    if (left > 0.0) {
        // Rounding up keeps the count from reaching 0 while the freeze still runs: 0.2 s left
        // reads "1 s".
        label->set_text("Frozen: " + std::to_string(static_cast<int>(std::ceil(left))) + " s");
    }
}

void HUD::_exit_tree() {
    // These signals belong to the ads, the tree, the aimer and the level, which may go on emitting
    // after the HUD has left the tree.
    banner_.disconnect();
    resized_.disconnect();
    released_.disconnect();
    aim_.disconnect();
    won_.disconnect();
    Control::_exit_tree();
}

void HUD::wait_for_aimer() {
    // The level adds its craft after the HUD started: look again every 0.2 s (the timer
    // follows the HUD's pause, so the wait stands still while the game is paused).
    auto* timer = make_child<Timer>("AimerWait");
    timer->set_wait_time(AIMER_WAIT);
    // `track_obj` ties the slot to the HUD's life, so the captured `this` is not used after the
    // HUD is gone.
    timer->timeout.connect(sigc::track_obj(
        [this, timer] {
            HudLevel* level = get_level();
            Aimer* found = level ? level->hud_aimer() : nullptr;
            if (!found) {
                return;
            }
            // Stopped as well as queued for freeing, so that no further timeout can connect the
            // aimer a second time.
            timer->stop();
            timer->queue_free();
            on_aimer_found(*found);
        },
        *this));
    timer->start();
}

void HUD::on_aimer_found(Aimer& found) {
    aimer = &found;
    released_ = found.released.connect(sigc::mem_fun(*this, &HUD::hide_buttons));
    aim_ = found.aim_changed.connect(sigc::mem_fun(*this, &HUD::show_aim));
    // `_ready` does not fill the tray, so this is its first filling, done once there is a craft to
    // use items with.
    render_special_items();
}

// Sets the bar directly, without the tween, because the aim changes continuously. With the default
// fields the full force is 500 * 0.0032 = 1.6, so a force of 0.4 leaves the bar at 75. A total of
// zero or less shows 0 instead of dividing by it.
void HUD::show_aim(double force) {
    const double total = max_stretching_distance * force_multiplier;
    const double value = total > 0.0 ? 100.0 - force / total * 100.0 : 0.0;
    const std::int64_t stars = Global::calculate_stars_number(force, total);
    get_node<ProgressBar>("StarsProgress/ProgressBar").set_value(value);
    // Star 1 is left out because it is always earned.
    for (std::int64_t bound = 2; bound <= 3; ++bound) {
        get_node<TextureRect>("StarsProgress/Star" + std::to_string(bound))
            .set_modulate(stars >= bound ? Color{1, 1, 1, 1} : DIMMED_STAR);
    }
}

// Computes the same share as `show_aim`, but animates the bar to it and removes lost stars instead
// of dimming them.
void HUD::update_stars_progress(double force) {
    const double total = max_stretching_distance * force_multiplier;
    const double value = total > 0.0 ? 100.0 - force / total * 100.0 : 0.0;
    const std::int64_t stars = Global::calculate_stars_number(force, total);
    auto* bar = get_node_as<ProgressBar>("StarsProgress/ProgressBar");
    Tween* tween = get_tween();
    if (!bar || !tween) {
        return;
    }
    // Undoes the dimming left by `show_aim`; from here on a lost star is shown by its shrinking
    // away.
    for (const char* name : {"StarsProgress/Star2", "StarsProgress/Star3"}) {
        get_node<TextureRect>(name).set_modulate({1, 1, 1, 1});
    }
    // The lower the target, the longer the run: 0.925 s for a value of 75, a full second for 0.
    tween->interpolate_property(bar, &Range::set_value, bar->get_value(), value,
                                1.0 - value * 0.001, Trans::Cubic, Ease::Out);
    const std::pair<const char*, std::int64_t> bounds[] = {{"Star2", 2}, {"Star3", 3}};
    for (const auto& [name, bound] : bounds) {
        auto* star = get_node_as<TextureRect>(std::string("StarsProgress/") + name);
        if (!star) {
            continue;
        }
        // A scale other than 1 marks a star that `hide_star` has shrunk, so only such a star needs
        // bringing back.
        if (stars >= bound && star->get_scale() != Vec2{1.0f, 1.0f}) {
            show_star(star);
        } else if (stars < bound) {
            hide_star(star);
        }
    }
    tween->start();
}

void HUD::show_star(TextureRect* star) {
    star->show();
    star->set_scale({1.0f, 1.0f});
}

// Only queues the animation on the shared tween; the caller has to start it, as
// `update_stars_progress` does after its loop.
void HUD::hide_star(TextureRect* star) {
    Tween* tween = get_tween();
    if (!tween) {
        return;
    }
    tween->interpolate_property(star, &Control::set_scale, Vec2{1.0f, 1.0f}, Vec2{0.1f, 0.1f}, 0.4,
                                Trans::Back, Ease::In);
    NodeRef<TextureRect> ref(star);
    // The star is hidden at 0.35 s, shortly before the shrinking ends at 0.4 s, so the small
    // remainder at a tenth of its size is not left standing. The reference covers a star freed in
    // the meantime.
    tween->interpolate_callback(star, 0.35, [ref] {
        if (TextureRect* s = ref.get()) {
            s->hide();
        }
    });
}

// Sets the positions without the tween. The toggles stand 24 units from the right edge: on a
// 720-wide HUD their left is 720 - 96 - 24 = 600. The tray keeps its x, which
// `render_special_items` sets from the number of items.
void HUD::update_special_items_buttons() {
    get_node<Control>("SpecialItemsControlBtns")
        .set_position({get_size().x - TOGGLE - 24.0f, raised_height()});
    auto& tray = get_node<Control>("ButtonsContainer");
    tray.set_position({tray.get_position().x, lowered_height()});
}

Json HUD::get_owned_special_items() const {
    Global* global = Global::of(*this);
    // An empty object makes `render_special_items` treat a missing `Global` as owning nothing.
    return global ? global->game_state.get_owned_super_items() : Json::object();
}

void HUD::render_special_items() {
    auto* group = get_node_as<Control>("ButtonsContainer/ButtonsGroup");
    auto* tray = get_node_as<Control>("ButtonsContainer");
    auto* toggles = get_node_as<CanvasItem>("SpecialItemsControlBtns");
    if (!group || !tray || !toggles) {
        return;
    }
    for (Node* child : group->get_children()) {
        // Queued rather than deleted at once, because the rebuild can run inside the press of one
        // of these very buttons, by way of `use_special_item`.
        child->queue_free();
    }
    const Json owned = get_owned_special_items();
    const auto n = static_cast<float>(owned.is_object() ? owned.size() : 0);
    // With nothing owned there is no tray to open, so the toggles go too; the next rebuild that
    // finds an item shows them again.
    if (n == 0.0f) {
        toggles->hide();
        return;
    }
    toggles->show();
    const float width = UseSpecialItem::WIDTH * n;
    tray->set_size({width, UseSpecialItem::HEIGHT});
    tray->set_pivot_offset({width / 2.0f, UseSpecialItem::HEIGHT / 2.0f});
    // Centres the tray for its new width: 300 wide on a 720-wide HUD gives x = 210. Its y is kept,
    // so a rebuild does not disturb where the tray has slid to.
    tray->set_position({(get_size().x - width) / 2.0f, tray->get_position().y});
    for (const auto& [key, record] : owned.items()) {
        auto button = std::make_unique<UseSpecialItem>("UseSpecialItem_" + key);
        button->super_item_key = key;
        button->use_special_item.connect(sigc::mem_fun(*this, &HUD::use_special_item));
        group->add_child(std::move(button));
    }
}

Control* HUD::flip_toggles(bool tray_open) {
    auto* up = get_node_as<CanvasItem>("SpecialItemsControlBtns/UP");
    auto* down = get_node_as<CanvasItem>("SpecialItemsControlBtns/Down");
    auto* tray = get_node_as<Control>("ButtonsContainer");
    // All parts are checked before the first change, so a failure cannot leave the toggles half
    // switched.
    if (!up || !down || !tray || !get_tween()) {
        return nullptr;
    }
    up->set_visible(!tray_open);
    down->set_visible(tray_open);
    return tray;
}

void HUD::open_tray() {
    Control* tray = flip_toggles(true);
    if (!tray) {
        return;
    }
    Tween* tween = get_tween();
    tray->show();
    // An earlier `close_tray(true)` may still have its hide waiting on the tween; stopping it
    // keeps the reopened tray from vanishing.
    tween->stop_all();
    slide(tray, raised_height(), 0.5);
    tween->start();
}

// With `hide_at_end` the running animations are stopped and the tray is hidden once it is down.
// Without it the slide is added to whatever runs, and the tray stays visible at the lowered
// height.
void HUD::close_tray(bool hide_at_end) {
    Control* tray = flip_toggles(false);
    if (!tray) {
        return;
    }
    Tween* tween = get_tween();
    if (hide_at_end) {
        tween->stop_all();
    }
    slide(tray, lowered_height(), 0.5);
    if (hide_at_end) {
        NodeRef<Control> ref(tray);
        // The delay equals the slide's 0.5 s, so the tray is hidden only on arrival.
        tween->interpolate_callback(tray, 0.5, [ref] {
            if (Control* t = ref.get()) {
                t->hide();
            }
        });
    }
    tween->start();
}

void HUD::slide(Control* control, float top, double seconds) {
    if (Tween* tween = get_tween()) {
        // Starting from the present position lets a slide take over from an interrupted one
        // without a jump. Only y changes, and the caller starts the tween, so several slides can
        // begin together.
        const Vec2 from = control->get_position();
        tween->interpolate_property(control, &Control::set_position, from, Vec2{from.x, top},
                                    seconds, Trans::Cubic, Ease::Out);
    }
}

void HUD::use_special_item(const std::string& item_key) {
    HudLevel* level = get_level();
    Global* global = Global::of(*this);
    if (level && global && item_key == "bulb") {
        // The order matters: `use_super_item` spends the item, so it must not be reached while a
        // hint is already showing.
        if (!level->hud_hint_active() && global->game_state.use_super_item("bulb")) {
            level->show_hint();
            render_special_items();
        }
    } else if (global && item_key == "freez" && get_tree()) {
        // The freeze depends on the item being spent; when that is refused, neither the groups nor
        // the timers are touched.
        if (global->game_state.use_super_item("freez")) {
            call_on_groups(*get_tree(), &Freezable::freez, &MassiveCore::freez);
            // Each use brings its own end, whatever the tray does meanwhile.
            auto* end = make_child<Timer>("FreezeEnd");
            // Uses may overlap: at 0 s and 5 s they give two timers, ending at 15 s and 20 s.
            // `unfreez` runs at each end, and the countdown follows the later one.
            freeze_ends_.emplace_back(end);
            end->set_one_shot(true);
            end->set_wait_time(FREEZE_SECONDS);
            end->timeout.connect(sigc::track_obj(
                [this, end] {
                    unfreez();
                    end->queue_free();
                },
                *this));
            end->start();
            render_special_items();
        }
    }
    // Reached for unknown keys and refused uses as well, so a press on an item lowers the tray
    // whatever came of it.
    close_tray(false);
}

void HUD::unfreez() {
    if (SceneTree* tree = get_tree()) {
        call_on_groups(*tree, &Freezable::unfreez, &MassiveCore::unfreez);
    }
}

// Matches the aimer's `released` signal, whose vector is not needed. The parts only move down;
// their visibility and the toggle now showing stay as they are.
void HUD::hide_buttons(Vec2 /*ignored*/) {
    auto* toggles = get_node_as<Control>("SpecialItemsControlBtns");
    auto* tray = get_node_as<Control>("ButtonsContainer");
    Tween* tween = get_tween();
    if (!toggles || !tray || !tween) {
        return;
    }
    slide(toggles, lowered_height(), 0.3);
    slide(tray, lowered_height(), 0.5);
    tween->start();
}

void HUD::disable_leaving_buttons() {
    // Only the created-level HUD has "BackToEditor".
    for (const char* name : {"PauseButton", "RestartLevel", "BackToEditor"}) {
        // A button this HUD does not have is skipped, so one list serves both kinds of HUD.
        if (auto* button = get_node_as<BaseButton>(name)) {
            button->set_disabled(true);
        }
    }
}

void HUD::on_pause_pressed() {
    if (UIHandler* ui = UIHandler::of(*this)) {
        ui->show_pause_popup();
    }
}

}  // namespace kv
