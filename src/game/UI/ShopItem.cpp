/*
 * Builds the card face the shop's items share and handles what does not depend on the thing sold:
 * the price text, the state of the two buy buttons and the video path. A press on the video button
 * goes to `offer_`, which later calls the derived class's on_video_reward(). Nothing here acts on
 * a press of `buy_`, so the derived class connects it, and it also chooses when to call
 * show_price() and listen_to_video_state().
 */
#include "game/UI/ShopItem.h"

#include <cmath>

#include "engine/scene/AnimationPlayer.h"
#include "engine/scene/SceneTree.h"
#include "engine/ui/Button.h"
#include "engine/ui/ConfirmButton.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/TextureButton.h"
#include "engine/ui/TextureRect.h"
#include "game/Global/Ads.h"
#include "game/Global/Global.h"
#include "game/Global/UIHandler.h"
#include "game/Global/UITheme.h"
#include "game/UI/ButtonArt.h"
#include "game/UI/UIAnimations.h"
#include "game/UI/UIButtons.h"

namespace kv {

// The callback reaches a pure virtual method, which is fine because the offer only stores it here
// and runs it after a video was watched, when the derived object is complete.
ShopItem::ShopItem(std::string name, float height, bool confirmed_buy)
    : Control(std::move(name)), offer_(*this, [this] { on_video_reward(); }) {
    const UITheme& theme = UITheme::get();
    set_custom_minimum_size({WIDTH, height});
    set_mouse_filter(MouseFilter::Pass);
    banner_ = make_child<Panel>("Banner");
    banner_->set_anchors(0.0f, 0.0f, 1.0f, 1.0f);
    banner_->set_mouse_filter(MouseFilter::Pass);
    thumbnail_ = banner_->make_child<TextureRect>("Thumbnail");
    thumbnail_->set_expand(true);
    thumbnail_->set_stretch_mode(TextureRect::Stretch::KeepAspectCentered);
    name_ = banner_->make_child<Label>("Name");
    name_->set_style(theme.heading);
    name_->set_align(HAlign::Left);

    price_container_ = banner_->make_child<Control>("PriceContainer");
    price_container_->set_mouse_filter(MouseFilter::Ignore);
    auto* coin = price_container_->make_child<TextureRect>("Coin");
    coin->set_texture(std::string("Assets/Imgs/ui/coin.png"));
    coin->set_expand(true);
    coin->set_anchors(0.0f, 0.5f, 0.0f, 0.5f);
    coin->set_margins(0.0f, -20.0f, 40.0f, 20.0f);
    price_ = price_container_->make_child<Label>("Price");
    price_->set_style(theme.number);
    price_->set_align(HAlign::Left);
    price_->set_anchors(0.0f, 0.0f, 1.0f, 1.0f);
    price_->set_margins(48.0f, 0.0f, 0.0f, 0.0f);

    if (confirmed_buy) {
        // A derived class may cast `buy_` to ConfirmButton only if it passed true for
        // `confirmed_buy`.
        buy_ = banner_->make_child<ConfirmButton>("Buy", "Buy", CONFIRM_BUY);
    } else {
        buy_ = banner_->make_child<Button>("Buy", "Buy");
    }
    buy_->set_mouse_filter(MouseFilter::Pass);
    buy_video_ = banner_->make_child<TextureButton>("BuyVideo");
    ButtonArt::dress(*buy_video_, "ui/video");
    buy_video_->set_mouse_filter(MouseFilter::Pass);
    buy_video_->pressed.connect(sigc::mem_fun(*this, &ShopItem::on_buy_video_pressed));

    player_ = UIAnimations::add_player(*this, "AnimationPlayer", *banner_);
    player_->add_animation("BuyItem", UIAnimations::pulse("Banner", 1.06f, 0.45, false));
}

bool ShopItem::get_children_clip_rect(Rect2& local_rect) const {
    // Room for the "BuyItem" beat and the card's shadow.
    constexpr float MARGIN = 24.0f;
    // A card of 624 by 214 gets a rectangle that starts at -24, -24 and measures 672 by 262.
    local_rect = {{-MARGIN, -MARGIN}, get_size() + Vec2{2.0f * MARGIN, 2.0f * MARGIN}};
    return true;
}

// The pointer leads into Global, so callers ask for it each time instead of keeping it.
GameState* ShopItem::state() const {
    Global* global = Global::of(*this);
    return global ? &global->game_state : nullptr;
}

Ads* ShopItem::ads() const {
    return get_tree() ? Ads::find(*get_tree()) : nullptr;
}

void ShopItem::listen_to_video_state() {
    // A card can be rendered more than once; the connected() test keeps a repeat from adding a
    // second connection.
    if (Ads* a = ads(); a && !video_state_.connected()) {
        video_state_ = a->video_state_changed.connect(
            sigc::mem_fun(*this, &ShopItem::update_buy_with_rewarded_video_button));
    }
    // The signal only tells of later changes, so the present state is applied by hand.
    update_buy_with_rewarded_video_button();
}

void ShopItem::update_buy_with_rewarded_video_button() {
    const Ads* a = ads();
    buy_video_->set_disabled(!(a && a->is_video_loaded()));
}

void ShopItem::show_price(double price) {
    // Cut to a whole number because std::to_string on a double would print 700 as "700.000000".
    // The balance is compared with the uncut price, and an equal balance is enough: 700 coins buy
    // at 700.
    price_->set_text(std::to_string(static_cast<long long>(std::floor(price))));
    const GameState* s = state();
    buy_->set_disabled(!s || s->get_balance() < price);
}

void ShopItem::play_buy_item() {
    player_->play("BuyItem");
}

void ShopItem::on_buy_video_pressed() {
    Ads* a = ads();
    if (!a || !a->ads_active()) {
        return;
    }
    UIButtons::click(*this);
    // The result can be ignored: watch() checks again for a loaded video and starts nothing
    // without one.
    offer_.watch(a);
}

}  // namespace kv
