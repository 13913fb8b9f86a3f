/*
 * Shows the group a win has unlocked, plays the prize as coins flying into a balance badge, and
 * asks whether to go there. The constructor builds the nodes and the "unlock" animation; _ready,
 * which needs group_key set beforehand, fills them from the catalog and starts that animation,
 * whose method key calls add_money_anim. Both buttons and the back request set answered_ before
 * calling resume, so a back request that follows an answer does nothing more.
 */
#include "game/UI/UnlockLevelsGroup.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/scene/Animation.h"
#include "engine/scene/AnimationPlayer.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/TextureButton.h"
#include "game/Global/Global.h"
#include "game/Global/UIHandler.h"
#include "game/Global/UITheme.h"
#include "game/UI/Balance.h"
#include "game/UI/CoinsPath.h"
#include "game/UI/Layout.h"
#include "game/UI/UIButtons.h"

namespace kv {

namespace {

// GoThere is absent from the table because _ready sizes and places it from its picture.
constexpr LayoutElement LAYOUT[] = {
    {"Content/Balance", {1.0f, 0.0f, 1.0f, 0.0f}, {-40.0f, 110.0f, -40.0f, 110.0f}},
    {"Content/Dialog", {0.5f, 0.5f, 0.5f, 0.5f}, {-310.0f, -400.0f, 310.0f, 400.0f}},
    {"Content/Dialog/Heading", {0.0f, 0.0f, 1.0f, 0.0f}, {20.0f, 30.0f, -20.0f, 110.0f}},
    {"Content/Dialog/LevelsGroupName", {0.0f, 0.0f, 1.0f, 0.0f}, {20.0f, 110.0f, -20.0f, 180.0f}},
    {"Content/Dialog/Prize", {0.0f, 1.0f, 1.0f, 1.0f}, {20.0f, -250.0f, -20.0f, -190.0f}},
    {"Content/Dialog/Close", {0.5f, 1.0f, 0.5f, 1.0f}, {-60.0f, -160.0f, 60.0f, -40.0f}},
};

}  // namespace

UnlockLevelsGroup::UnlockLevelsGroup(std::string name) : Popup(std::move(name)) {
    const UITheme& theme = UITheme::get();
    auto* dialog = content()->make_child<Panel>("Dialog");
    dialog->set_fill_color(theme.panel);
    dialog->set_border_color(theme.gold);
    // The heading size: the title size would run the words past the dialog.
    dialog->make_child<Label>("Heading", "New galaxy unlocked!")->set_style(theme.heading);
    auto* group_name = dialog->make_child<Label>("LevelsGroupName", "");
    group_name->set_style(theme.heading);
    group_name->set_font_color(theme.gold);
    dialog->make_child<Label>("Prize", "")->set_style(theme.number);
    auto* go = dialog->make_child<TextureButton>("GoThere");
    UIButtons::on_press(
        *go, *this,
        [this] {
            answered_ = true;
            if (UIHandler* ui = UIHandler::of(*this)) {
                ui->run_levels_window(false, group_key);
            }
            resume(false);
        },
        true);
    UIButtons::on_press(
        *UIButtons::add_icon(*dialog, "Close", "ui/close", 120.0f), *this, [this] { close(); },
        true);
    content()->make_child<Balance>("Balance");
    auto* money = content()->make_child<CoinsPath>("MoneyAnim");
    money->target_balance_path = NodePath("../Balance");
    money->step = static_cast<std::int64_t>(COIN_VALUE);

    auto unlock = std::make_shared<Animation>(1.0);
    unlock->add_value_track("Content/Dialog/GoThere", &Control::set_scale)
        .key(0.0, Vec2{0.2f, 0.2f})
        .key(0.6, Vec2{1.0f, 1.0f}, Trans::Elastic, Ease::Out);
    // Releases the coins at 0.5, just before the picture's scale settles at 0.6; "." is the popup,
    // since the player's root is set to its parent below.
    unlock->add_method_track(".").key(0.5, &UnlockLevelsGroup::add_money_anim);
    auto* player = make_child<AnimationPlayer>("AnimationPlayer");
    player->set_root_node(NodePath(".."));
    player->add_animation("unlock", std::move(unlock));
    Layout::apply(*this, LAYOUT);
}

void UnlockLevelsGroup::_ready() {
    Popup::_ready();
    Global* global = Global::of(*this);
    if (const Json* record = global ? global->game_state.get_levels_group(group_key) : nullptr) {
        levels_group = *record;
    }
    // A missing or negative prize becomes 0: the badge keeps its count and the number of coins is
    // 0.
    const double prize = std::max(json_number(levels_group, "unlock_prize").value_or(0.0), 0.0);
    // The win that unlocked the group paid and saved the prize with it
    // (Global::win_active_level); the coins only show it.
    auto& badge = get_node<Balance>("Content/Balance");
    // Unhooked first, so that only this subtraction and the landing coins move it. A prize of 100
    // lowers the badge by 100 and sends 100 / 20 = 5 coins of 20, which bring it back.
    badge.disconnect_from_balance_update();
    badge.add_to_balance(-prize);
    get_node<CoinsPath>("Content/MoneyAnim").nbr =
        static_cast<std::int64_t>(std::floor(prize / COIN_VALUE));
    get_node<Label>("Content/Dialog/Prize")
        .set_text("+" + std::to_string(static_cast<long long>(prize)));
    const auto name_it = levels_group.find("name");
    get_node<Label>("Content/Dialog/LevelsGroupName")
        .set_text(name_it != levels_group.end() && name_it->is_string()
                      ? name_it->get<std::string>()
                      : std::string());
    auto& go = get_node<TextureButton>("Content/Dialog/GoThere");
    go.set_normal_texture("Assets/Imgs/LevelGroups/" + group_key + ".png");
    // At the picture's own size, centred, turning about its centre.
    const Vec2 size = go.get_minimum_size();
    const Vec2 area = get_node<Control>("Content/Dialog").get_size();
    go.set_size(size);
    // Centres the picture across the dialog and within the band from 190 to 520, above the prize
    // line at 550. A 300 by 300 picture in the 620 wide dialog lands at (160, 205).
    go.set_position({(area.x - size.x) / 2.0f, 190.0f + (330.0f - size.y) / 2.0f});
    go.set_pivot_offset(size / 2.0f);
    get_node<AnimationPlayer>("AnimationPlayer").play("unlock");
}

void UnlockLevelsGroup::add_money_anim() {
    const auto& go = get_node<Control>("Content/Dialog/GoThere");
    const auto& coin = get_node<Control>("Content/Balance/Coin");
    // Curve points are relative to Content, the parent of the coin path, so its global position is
    // taken off each centre.
    const Vec2 origin = content()->get_global_position();
    Curve2D curve;
    curve.add_point(go.get_global_position() + go.get_size() / 2.0f - origin, {}, {0.0f, -200.0f});
    // The handle pulls the end of the flight in from the left and below the coin.
    curve.add_point(coin.get_global_position() + coin.get_size() / 2.0f - origin, {-120.0f, 60.0f},
                    {});
    auto& money = get_node<CoinsPath>("Content/MoneyAnim");
    money.set_curve(std::move(curve));
    money.play_animation();
}

void UnlockLevelsGroup::close() {
    answered_ = true;
    resume(true);
}

bool UnlockLevelsGroup::on_back_request() {
    // A request after an answer must not emit a second resume; true is returned either way.
    if (!answered_) {
        UIButtons::click(*this);
        close();
    }
    return true;
}

}  // namespace kv
