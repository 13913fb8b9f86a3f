/*
 * Shows a won level's stars and counts its coins into the balance badge, then offers doubling,
 * sharing and the ways out. The constructor builds the nodes and the "Show" animation, and _ready
 * hides them. play_show_animation, called once the result fields are set, pauses the tree, lowers
 * the badge and starts "Show", whose method keys start the badge and animate_stars. The stars then
 * chain through one Tween, each launching its coins, until _process sees the badge reach the real
 * balance and reports it. The win's money is already saved; only the video reward pays here.
 */
#include "game/UI/WinPopup/WinPopup.h"

#include <algorithm>
#include <memory>
#include <string>

#include "BuildSettings.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/io/FileSystem.h"
#include "engine/platform/Platform.h"
#include "engine/render/CPUParticles2D.h"
#include "engine/scene/Animation.h"
#include "engine/scene/AnimationPlayer.h"
#include "engine/scene/SceneTree.h"
#include "engine/scene/Tween.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/TextureButton.h"
#include "engine/ui/TextureRect.h"
#include "game/Global/Ads.h"
#include "game/Global/Global.h"
#include "game/Global/LevelScene.h"
#include "game/Global/UIHandler.h"
#include "game/Global/UITheme.h"
#include "game/UI/Balance.h"
#include "game/UI/CoinsPath.h"
#include "game/UI/Layout.h"
#include "game/UI/SharePicture.h"
#include "game/UI/UIButtons.h"

namespace kv {

namespace {

constexpr float STAR_SIZE = 150.0f;
/// Seconds after the star sequence starts that the picked-up stars' coins leave.
constexpr double PICKED_UP_COINS_AT = 1.2;
/// Star centres in the dialog; the middle one stands higher.
constexpr Vec2 STAR_CENTRES[] = {{135.0f, 250.0f}, {300.0f, 205.0f}, {465.0f, 250.0f}};

// The popup block is centred; taller screens only get more space around it.
constexpr LayoutElement LAYOUT[] = {
    {"Content/PopUp", {0.5f, 0.5f, 0.5f, 0.5f}, {-330.0f, -500.0f, 330.0f, 500.0f}},
    {"Content/PopUp/Balance", {0.0f, 0.0f, 0.0f, 0.0f}, {640.0f, 80.0f, 640.0f, 80.0f}},
    {"Content/PopUp/PopUpDialog", {0.0f, 0.0f, 0.0f, 0.0f}, {30.0f, 170.0f, 630.0f, 950.0f}},
    {"Content/PopUp/PopUpDialog/Flag", {0.5f, 0.0f, 0.5f, 0.0f}, {-260.0f, -60.0f, 260.0f, 60.0f}},
    {"Content/PopUp/PopUpDialog/Flag/Title",
     {0.0f, 0.0f, 1.0f, 0.0f},
     {60.0f, 8.0f, -60.0f, 92.0f}},
    {"Content/PopUp/PopUpDialog/Earned", {0.0f, 0.0f, 1.0f, 0.0f}, {0.0f, 340.0f, 0.0f, 400.0f}},
    {"Content/PopUp/PopUpDialog/PickedUp", {0.0f, 0.0f, 1.0f, 0.0f}, {0.0f, 396.0f, 0.0f, 428.0f}},
    {"Content/PopUp/PopUpDialog/Ad", {0.0f, 0.0f, 0.0f, 0.0f}, {110.0f, 430.0f, 270.0f, 542.0f}},
    // A badge on the button's top right corner, clear of the camera.
    {"Content/PopUp/PopUpDialog/Ad/x2", {1.0f, 0.0f, 1.0f, 0.0f}, {-50.0f, -30.0f, 34.0f, 24.0f}},
    {"Content/PopUp/PopUpDialog/Share", {0.0f, 0.0f, 0.0f, 0.0f}, {345.0f, 430.0f, 455.0f, 540.0f}},
    {"Content/PopUp/PopUpDialog/Home", {0.0f, 0.0f, 0.0f, 0.0f}, {60.0f, 600.0f, 170.0f, 710.0f}},
    {"Content/PopUp/PopUpDialog/Restart",
     {0.0f, 0.0f, 0.0f, 0.0f},
     {215.0f, 600.0f, 325.0f, 710.0f}},
    {"Content/PopUp/PopUpDialog/NextLevel",
     {0.0f, 0.0f, 0.0f, 0.0f},
     {380.0f, 580.0f, 530.0f, 730.0f}},
};

// Builds a burst that is not yet emitting and belongs to the caller until add_child takes it;
// start_burst sets it off.
std::unique_ptr<CPUParticles2D> make_burst(const std::string& name) {
    auto burst = std::make_unique<CPUParticles2D>(name);
    burst->set_texture(std::string("Assets/Imgs/Effects/star_particle.png"));
    burst->set_amount(26);
    burst->set_lifetime(0.9f);
    burst->set_one_shot(true);
    burst->set_explosiveness(1.0f);
    burst->set_direction({0.0f, -1.0f});
    burst->set_spread(180.0f);
    burst->set_initial_velocity_range(140.0f, 320.0f);
    burst->set_gravity({0.0f, 380.0f});
    burst->set_angular_velocity_range(-300.0f, 300.0f);
    burst->set_scale_amount(1.4f, 0.3f);
    burst->set_additive(true);
    // The end colour is black with no alpha, which adds nothing under additive drawing, so
    // particles fade out.
    burst->set_color(Color{1.0f, 0.95f, 0.6f, 1.0f}, Color{0.0f, 0.0f, 0.0f, 0.0f});
    burst->set_emitting(false);
    return burst;
}

}  // namespace

WinPopup::WinPopup(std::string name) : WinPopupBase(std::move(name)) {
    const UITheme& theme = UITheme::get();
    auto* popup = content()->make_child<Control>("PopUp");
    popup->set_mouse_filter(MouseFilter::Ignore);
    // Half of the 660 by 1000 block, so "Show" scales it about its centre.
    popup->set_pivot_offset({330.0f, 500.0f});
    auto* dialog = popup->make_child<Panel>("PopUpDialog");
    dialog->set_fill_color(theme.panel);
    dialog->set_border_color(theme.panel_border);

    auto* flag = dialog->make_child<TextureRect>("Flag");
    flag->set_texture("Assets/Imgs/ui/win_flag.png");
    flag->set_expand(true);
    flag->set_mouse_filter(MouseFilter::Ignore);
    auto* title = flag->make_child<Label>("Title", "Level complete!");
    title->set_style(theme.heading);

    // Names count from 1 ("Star1", "ps1", "CollectedCoins1") while star(), coins() and
    // start_burst() take indexes from 0.
    for (int i = 0; i < 3; ++i) {
        const std::string n = std::to_string(i + 1);
        auto* star = dialog->make_child<TextureRect>("Star" + n);
        star->set_texture(WHITE_STAR);
        star->set_expand(true);
        star->set_mouse_filter(MouseFilter::Ignore);
        // Star 1 has its centre at (135, 250), so its corner is at (60, 175); in the 600 wide
        // dialog the outer stars' centres stand 135 units from either edge.
        star->set_rect(
            {STAR_CENTRES[i] - Vec2{STAR_SIZE, STAR_SIZE} / 2.0f, {STAR_SIZE, STAR_SIZE}});
        star->set_pivot_offset({STAR_SIZE / 2.0f, STAR_SIZE / 2.0f});
        star->set_scale({STAR_REST_SCALE, STAR_REST_SCALE});
        dialog->add_child(make_burst("ps" + n))->set_position(STAR_CENTRES[i]);
        auto* path = dialog->make_child<CoinsPath>("CollectedCoins" + n);
        // From the path, the first ".." is the dialog and the second is PopUp, which owns Balance;
        // that node is made further down, so the path can't be resolved yet.
        path->target_balance_path = NodePath("../../Balance");
    }
    auto* earned = dialog->make_child<Label>("Earned", "");
    earned->set_style(theme.number);
    earned->set_font_size(52.0f);
    auto* picked = dialog->make_child<Label>("PickedUp", "");
    picked->set_style(theme.caption);
    picked->set_font_color(theme.text);
    picked->hide();
    dialog->make_child<CoinsPath>("PickedUpCoins")->target_balance_path = NodePath("../../Balance");

    auto* ad = UIButtons::add_icon(*dialog, "Ad", "ui/video", 160.0f);
    ad->set_size({160.0f, 112.0f});
    auto* x2 = ad->make_child<Label>("x2", "x2");
    x2->set_style(theme.heading);
    UIButtons::on_press(
        *ad, *this, [this] { on_ad_pressed(); }, true);
    // Not limited to one press, since the popup comes back after sharing.
    UIButtons::on_press(*UIButtons::add_icon(*dialog, "Share", "ui/share", 110.0f), *this,
                        [this] { on_share_pressed(); });
    UIButtons::on_press(
        *UIButtons::add_icon(*dialog, "Home", "ui/home", 110.0f), *this,
        [this] {
            if (UIHandler* ui = UIHandler::of(*this)) {
                ui->back_to_home(false);
            }
        },
        true);
    UIButtons::on_press(
        *UIButtons::add_icon(*dialog, "Restart", "ui/restart", 110.0f), *this,
        [this] { on_restart(); }, true);
    UIButtons::on_press(
        *UIButtons::add_icon(*dialog, "NextLevel", "ui/next", 150.0f), *this,
        [this] {
            hide_self();
            if (Global* global = Global::of(*this)) {
                global->play_active_level();
            }
            queue_free();
        },
        true);
    auto* doubled = dialog->make_child<CoinsPath>("DoubleCoinsPath");
    doubled->target_balance_path = NodePath("../../Balance");
    popup->make_child<Balance>("Balance");

    // Three tweens, because each star calls stop_all on "Tween", which would also drop the
    // picked-up coins' timer or the sharing steps.
    make_child<Tween>("Tween");
    make_child<Tween>("ShareTween");
    make_child<Tween>("PickedUpTween");
    // The block fades in by 0.2 and reaches full size at 0.35, the badge starts and the flag
    // appears at 0.3, and the stars begin at 0.45, on a block that no longer moves.
    auto show = std::make_shared<Animation>(0.9);
    show->add_value_track("Content/PopUp", &Control::set_scale)
        .key(0.0, Vec2{0.6f, 0.6f})
        .key(0.35, Vec2{1.0f, 1.0f}, Trans::Back, Ease::Out);
    show->add_value_track("Content/PopUp", &CanvasItem::set_modulate)
        .key(0.0, Color{1, 1, 1, 0})
        .key(0.2, Color{1, 1, 1, 1});
    show->add_method_track("Content/PopUp/Balance").key(0.3, &Balance::play_anim);
    show->add_value_track("Content/PopUp/PopUpDialog/Flag", &CanvasItem::set_visible)
        .key(0.0, false)
        .key(0.3, true);
    show->add_method_track(".").key(0.45, &WinPopup::animate_stars);
    auto* player = make_child<AnimationPlayer>("AnimationPlayer");
    player->set_root_node(NodePath(".."));
    player->add_animation("Show", std::move(show));
    Layout::apply(*this, LAYOUT);
}

Control* WinPopup::dialog() const {
    return get_node_as<Control>("Content/PopUp/PopUpDialog");
}

TextureRect* WinPopup::star(int index) const {
    return get_node_as<TextureRect>("Content/PopUp/PopUpDialog/Star" + std::to_string(index + 1));
}

CoinsPath* WinPopup::coins(int index) const {
    return get_node_as<CoinsPath>("Content/PopUp/PopUpDialog/CollectedCoins" +
                                  std::to_string(index + 1));
}

void WinPopup::_ready() {
    WinPopupBase::_ready();
    set_process(true);
    hide_self();
    if (Ads* ads = Ads::find(*get_tree())) {
        video_state_ = ads->video_state_changed.connect(
            sigc::mem_fun(*this, &WinPopup::update_double_earned_money_button));
    }
    // Asked once by hand, because a video loaded before the popup entered sends no change signal
    // to it.
    update_double_earned_money_button();
    if (!next_level_btn_active) {
        // A created level's popup takes its NextLevel button out.
        if (auto* next = get_node_as<TextureButton>("Content/PopUp/PopUpDialog/NextLevel")) {
            next->set_disabled(true);
        }
    }
}

void WinPopup::_process(double delta) {
    WinPopupBase::_process(delta);
    const auto* badge = get_node_as<Balance>("Content/PopUp/Balance");
    const Global* global = Global::of(*this);
    // Fires once, when the badge is within half a coin of the balance: for 180 it waits until the
    // counter reaches 179.5. A video reward taken before that raises the balance, and with it the
    // mark to reach.
    if (celebrated_ || !is_visible() || !badge || !global ||
        badge->intern_balance_counter < global->game_state.get_balance() - 0.5) {
        return;
    }
    celebrated_ = true;
    if (UIHandler* ui = UIHandler::of(*this)) {
        ui->win_celebrated();
    }
}

// closed_ holds a plain lambda over this, which sigc++ can't track, so without the disconnect a
// video closing later would call a freed popup.
void WinPopup::_exit_tree() {
    video_state_.disconnect();
    rewarded_.disconnect();
    clicked_.disconnect();
    closed_.disconnect();
    WinPopupBase::_exit_tree();
}

// Returns the stars, bursts and flag to their state before "Show", so white stars are what the
// next opening starts from.
void WinPopup::hide_self() {
    get_node<CanvasItem>("Content/PopUp/PopUpDialog/Flag").hide();
    for (int i = 0; i < 3; ++i) {
        set_star_golden(star(i), false);
        auto& burst =
            get_node<CPUParticles2D>("Content/PopUp/PopUpDialog/ps" + std::to_string(i + 1));
        burst.hide();
        burst.set_emitting(false);
    }
    hide();
}

void WinPopup::set_star_golden(TextureRect* s, bool golden) {
    if (s) {
        s->set_texture(golden ? GOLDEN_STAR : WHITE_STAR);
    }
}

// No flag is kept: the shown texture is the state, and this relies on the texture's name being the
// path it was loaded from.
bool WinPopup::is_star_golden(int index) const {
    TextureRect* s = star(index);
    return s && s->get_texture() && s->get_texture()->get_name() == GOLDEN_STAR;
}

void WinPopup::play_show_animation() {
    get_tree()->set_paused(true);
    // Kept in a member because the caption, the badge and a later video reward all use this same
    // sum.
    earned_balance = coins_for_win(stars_number, new_picked_up_stars);
    // The win paid and saved the coins already; the badge counts them in as they land.
    auto& badge = get_node<Balance>("Content/PopUp/Balance");
    // With a balance of 180 and 60 earned the badge starts at 120. It is unhooked first, so from
    // here only landing coins raise it.
    badge.disconnect_from_balance_update();
    badge.add_to_balance(-earned_balance);
    auto& earned = get_node<Label>("Content/PopUp/PopUpDialog/Earned");
    earned.set_text("+" + std::to_string(static_cast<int>(earned_balance)));
    show_picked_up_stars();
    show();
    // Comes before "Show" starts, which first sets the block to 0.6 of its size; the distance to
    // the badge has to be measured at full size.
    aim_coin_paths();
    get_node<AnimationPlayer>("AnimationPlayer").play("Show");
}

void WinPopup::aim_coin_paths() {
    Control* box = dialog();
    auto* coin = get_node_as<Control>("Content/PopUp/Balance/Coin");
    if (!box || !coin) {
        return;
    }
    // The badge is outside the dialog, so its coin's centre is turned from global into dialog
    // coordinates, the space in which the paths' starting points are given.
    const Vec2 end =
        coin->get_global_position() + coin->get_size() / 2.0f - box->get_global_position();
    auto bend = [end](CoinsPath* path, Vec2 start) {
        if (!path) {
            return;
        }
        Curve2D curve;
        // Out of the star upwards, then over into the badge.
        curve.add_point(start, {}, {0.0f, -220.0f});
        curve.add_point(end, {-160.0f, 40.0f}, {});
        path->set_curve(std::move(curve));
    };
    for (int i = 0; i < 3; ++i) {
        bend(coins(i), STAR_CENTRES[i]);
    }
    // The starts come from the laid out nodes: by the table the Ad button's centre is (190, 486)
    // and that of the PickedUp line below is (300, 412).
    auto& ad = get_node<Control>("Content/PopUp/PopUpDialog/Ad");
    bend(get_node_as<CoinsPath>("Content/PopUp/PopUpDialog/DoubleCoinsPath"),
         ad.get_position() + ad.get_size() / 2.0f);
    auto& line = get_node<Control>("Content/PopUp/PopUpDialog/PickedUp");
    bend(get_node_as<CoinsPath>("Content/PopUp/PopUpDialog/PickedUpCoins"),
         line.get_position() + line.get_size() / 2.0f);
}

void WinPopup::show_picked_up_stars() {
    auto* line = get_node_as<Label>("Content/PopUp/PopUpDialog/PickedUp");
    if (!line) {
        return;
    }
    line->set_visible(picked_up_stars > 0);
    const std::string picked =
        std::to_string(picked_up_stars) + (picked_up_stars == 1 ? " star" : " stars");
    // The count is of all picked-up stars but the sum pays only the new ones: with 3 picked up, 2
    // of them new, at 5 coins each, the line reads "3 stars picked up: +10".
    line->set_text(new_picked_up_stars > 0
                       ? picked + " picked up: +" +
                             std::to_string(star_item_coins_amount * new_picked_up_stars)
                       : picked + " picked up (paid before)");
}

void WinPopup::animate_stars() {
    for (int i = 0; i < 3; ++i) {
        set_star_golden(star(i), false);
    }
    Tween* tween = get_node_as<Tween>("Tween");
    if (stars_number < 1 || !tween) {
        return;
    }
    set_star_golden(star(0), true);
    if (CoinsPath* path = coins(0)) {
        // Set now because the launch queued by animate_a_single_star follows 0.31 later.
        path->nbr = first_star_coins_amount;
    }
    // After the last star's coins have left; its own timer, as each star stops the Tween.
    if (new_picked_up_stars > 0) {
        auto& picked = get_node<CoinsPath>("Content/PopUp/PopUpDialog/PickedUpCoins");
        picked.nbr = star_item_coins_amount * new_picked_up_stars;
        // Stars start at 0, 0.4 and 0.8 and their coins leave 0.31 later, the last at 1.11, just
        // ahead of this timer's 1.2.
        auto& later = get_node<Tween>("PickedUpTween");
        // A NodeRef and not a pointer, so a path freed before the timer ends is skipped.
        NodeRef<CoinsPath> ref(&picked);
        later.interpolate_callback(this, PICKED_UP_COINS_AT, [ref] {
            if (CoinsPath* p = ref.get()) {
                p->play_animation();
            }
        });
        later.start();
    }
    // Must come before the next star is queued: it calls stop_all, which would wipe that callback.
    animate_a_single_star(star(0), coins(0));
    start_burst(0);
    if (stars_number >= 2) {
        tween->interpolate_callback(this, 0.4, [this] { animate_second_star(); });
    }
    tween->start();
}

// Runs as a callback of the same Tween it then clears. By its 0.4 the first star's fade (0.3) is
// over and its coins (0.31) have left, so clearing loses neither.
void WinPopup::animate_second_star() {
    Tween* tween = get_node_as<Tween>("Tween");
    if (stars_number < 2 || !tween) {
        return;
    }
    set_star_golden(star(1), true);
    if (CoinsPath* path = coins(1)) {
        path->nbr = second_star_coins_amount;
    }
    start_burst(1);
    tween->stop_all();
    animate_a_single_star(star(1), coins(1));
    if (stars_number >= 3) {
        tween->interpolate_callback(this, 0.4, [this] { animate_third_star(); });
    }
    tween->start();
}

void WinPopup::animate_third_star() {
    Tween* tween = get_node_as<Tween>("Tween");
    if (stars_number != 3 || !tween) {
        return;
    }
    set_star_golden(star(2), true);
    if (CoinsPath* path = coins(2)) {
        path->nbr = third_star_coins_amount;
    }
    start_burst(2);
    tween->stop_all();
    animate_a_single_star(star(2), coins(2));
    tween->start();
}

// Queues one star's fade, spring to size and coin launch, but does not start the Tween: the caller
// does, after adding the next star's callback. A null star queues nothing, and a null path only
// leaves out the coins.
void WinPopup::animate_a_single_star(TextureRect* s, CoinsPath* path) {
    Tween* tween = get_node_as<Tween>("Tween");
    if (!s || !tween) {
        return;
    }
    set_star_golden(s, true);
    tween->stop_all();
    s->set_modulate(Color{1, 1, 1, 0.5f});
    s->show();
    tween->interpolate_property(s, &CanvasItem::set_modulate, Color{1, 1, 1, 0.5f},
                                Color{1, 1, 1, 1}, 0.3, Trans::Quad, Ease::In);
    tween->interpolate_property(s, &Control::set_scale, Vec2{0.5f, 0.5f},
                                Vec2{STAR_REST_SCALE, STAR_REST_SCALE}, 0.4, Trans::Elastic,
                                Ease::Out);
    if (path) {
        NodeRef<CoinsPath> ref(path);
        tween->interpolate_callback(this, 0.31, [ref] {
            if (CoinsPath* p = ref.get()) {
                p->play_animation();
            }
        });
    }
}

void WinPopup::start_burst(int index) {
    auto& burst =
        get_node<CPUParticles2D>("Content/PopUp/PopUpDialog/ps" + std::to_string(index + 1));
    // Undoes the hide in hide_self; the burst is one-shot, so restart lets it play again.
    burst.show();
    burst.restart();
    burst.set_emitting(true);
}

void WinPopup::update_double_earned_money_button() {
    const Ads* ads = get_tree() ? Ads::find(*get_tree()) : nullptr;
    show_double_button(ads && ads->is_video_loaded());
}

void WinPopup::show_double_button(bool offered) {
    get_node<TextureButton>("Content/PopUp/PopUpDialog/Ad").set_disabled(!offered);
    // The mark stays, greyed with its button, so the player learns what a video would do.
    get_node<CanvasItem>("Content/PopUp/PopUpDialog/Ad/x2")
        .set_modulate(offered ? colors::WHITE : UITheme::get().text_muted);
}

void WinPopup::on_ad_pressed() {
    Ads* ads = Ads::find(*get_tree());
    if (!ads) {
        return;
    }
    // The number this video will have. With 4 shown so far it is 5, and reward ignores a reward
    // that arrives when the count is anything else.
    video_show_ = ads->video_shows() + 1;
    video_open_ = true;
    // Connected before the video is shown, so a signal sent during that call is not lost.
    clicked_ = ads->video_clicked.connect(sigc::mem_fun(*this, &WinPopup::on_video_clicked));
    rewarded_ = ads->rewarded.connect(sigc::mem_fun(*this, &WinPopup::reward));
    closed_ = ads->video_closed.connect([this] {
        // One close is all this popup waits for; coins earned during the video fly now that it no
        // longer covers them.
        closed_.disconnect();
        video_open_ = false;
        if (doubled_coins_waiting_) {
            fly_doubled_coins();
        }
    });
    ads->showLoadedRewardVideo();
}

void WinPopup::fly_doubled_coins() {
    doubled_coins_waiting_ = false;
    auto& path = get_node<CoinsPath>("Content/PopUp/PopUpDialog/DoubleCoinsPath");
    path.nbr = static_cast<std::int64_t>(earned_balance);
    path.play_animation();
}

// A click on the video earns the same as watching it; reward ignores both arguments.
void WinPopup::on_video_clicked() {
    reward("", 0);
}

void WinPopup::reward(const std::string& /*currency*/, std::int64_t /*amount*/) {
    // Both go first, so a click followed by the reward signal pays only once.
    clicked_.disconnect();
    rewarded_.disconnect();
    const Ads* ads = get_tree() ? Ads::find(*get_tree()) : nullptr;
    if (!ads || ads->video_shows() != video_show_) {
        return;  // our video closed without a reward; this one was shown for another screen
    }
    // The badge keeps its own count: star coins still flying finish the first payment,
    // these coins the second, so it ends on the balance. (Taking the balance as its count
    // here would count the coins still in flight twice.)
    Global* global = Global::of(*this);
    if (global) {
        // Paid and saved at once, so the money does not depend on the coins' flight being seen to
        // its end.
        global->game_state.add_to_balance(earned_balance);
        global->game_state.save_game_state();
    }
    auto& earned = get_node<Label>("Content/PopUp/PopUpDialog/Earned");
    earned.set_text("+" + std::to_string(static_cast<int>(2.0 * earned_balance)));
    // The reward comes as the video ends, while it still covers the screen: the coins
    // fly once the player is back.
    doubled_coins_waiting_ = true;
    // After the close the closed_ handler has already run and won't launch the coins, so it is
    // done here.
    if (!video_open_) {
        fly_doubled_coins();
    }
    // Cut so that a newly loaded video can't enable the button again after the reward.
    video_state_.disconnect();
    show_double_button(false);
}

void WinPopup::on_restart() {
    if (!winned_group.empty() && !winned_level.empty()) {
        if (Global* global = Global::of(*this)) {
            // The win moved the active level on; the restart plays the won one again.
            global->game_state.set_active_levels_group(winned_group);
            global->game_state.set_active_level(winned_level);
            global->game_state.save_game_state();
        }
    }
    hide_self();
    if (UIHandler* ui = UIHandler::of(*this)) {
        ui->replay_current_level();
    }
}

void WinPopup::hide_children() {
    get_node<CanvasItem>("Shade").hide();
    get_node<CanvasItem>("Content/PopUp").hide();
}

void WinPopup::show_children() {
    get_node<CanvasItem>("Shade").show();
    get_node<CanvasItem>("Content/PopUp").show();
}

// Climbs to the nearest LevelScene and returns a copy of its document. The search ends at that
// node even if it has none; then, and with no such ancestor, the result is a null Json.
Json WinPopup::shared_level() const {
    for (const Node* n = get_parent(); n; n = n->get_parent()) {
        if (const auto* level = dynamic_cast<const LevelScene*>(n)) {
            const Json* document = level->shared_document();
            return document ? *document : Json();
        }
    }
    return Json();
}

void WinPopup::on_share_pressed() {
    auto* badge = get_node_as<Balance>("Content/PopUp/Balance");
    Tween* tween = get_node_as<Tween>("ShareTween");
    Global* global = Global::of(*this);
    // Refused while the badge is still counting or when the tween or Global is absent; nothing has
    // been hidden yet at this point.
    if ((badge && badge->is_anim_playing()) || !tween || !global) {
        return;
    }
    hide_children();
    const std::string path = global->share_picture_path();
    SharePicture::take(*this, path, shared_level(), [this, path](Image image) {
        for (int i = 0; i < 3; ++i) {
            if (CoinsPath* p = coins(i)) {
                p->mute = true;
            }
        }
        if (UIHandler* ui = UIHandler::of(*this)) {
            ui->stop_win_sound();
        }
        // Only the shade returns now; the dialog block stays hidden until show_children at the
        // end.
        get_node<CanvasItem>("Shade").show();
        auto* picture = content()->make_child<TextureRect>("SharedPicture");
        picture->set_texture(Texture::from_image(std::move(image), "share"));
        picture->set_expand(true);
        const Vec2 size = get_size();
        picture->set_rect({{}, size});
        picture->set_pivot_offset(size / 2.0f);
        Tween* t = get_node_as<Tween>("ShareTween");
        if (!t) {
            return;
        }
        // Scales the full-size picture to 0.9 about its centre in 0.4, then holds it until 1.0: on
        // a 720 by 1280 popup it ends at 648 by 1152.
        t->interpolate_property(picture, &Control::set_scale, Vec2{1.0f, 1.0f}, Vec2{0.9f, 0.9f},
                                0.4);
        t->interpolate_callback(this, 1.0, [this, path] {
            SharePicture::send(path, "I just winned this fascinating level!!",
                               std::string("A fascinating level by Kelvora, find Kelvora here: ") +
                                   build::STORE_PAGE_URL);
            // Looked up by name and not captured, so a picture already gone is passed over.
            if (Node* shown = find_child("Content")->find_child("SharedPicture")) {
                shown->queue_free();
            }
            show_children();
        });
        t->start();
    });
}

}  // namespace kv
