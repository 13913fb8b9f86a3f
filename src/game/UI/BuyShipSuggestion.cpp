/*
 * Trades a spacecraft for a watched video. `offer` checks the conditions and adds the card to the
 * level's "UI"; `_ready` then loads the picture and follows the video state, which
 * `update_buy_item_state` turns into a visible card and an enabled button. A press goes to
 * `offer_`, whose callback `on_reward` grants the craft, saves and replays the level.
 */
#include "game/UI/BuyShipSuggestion.h"

#include "engine/scene/AnimationPlayer.h"
#include "engine/scene/SceneTree.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/TextureButton.h"
#include "engine/ui/TextureRect.h"
#include "game/Global/Ads.h"
#include "game/Global/Global.h"
#include "game/Global/UIHandler.h"
#include "game/Global/UITheme.h"
#include "game/UI/ButtonArt.h"
#include "game/UI/Layout.h"
#include "game/UI/UIAnimations.h"
#include "game/UI/UIButtons.h"

namespace kv {

namespace {

// Shared by the card's first placement and its bob, so both use the same rest point.
constexpr Vec2 CARD_REST{0.0f, 0.0f};

constexpr LayoutElement LAYOUT[] = {
    {"Card/Thumnail", {0.5f, 0, 0.5f, 0}, {-66, 6, 66, 138}},
    {"Card/Caption", {0, 0, 1, 0}, {0, 132, 0, 170}},
    {"Card/BuyShip", {0.5f, 1, 0.5f, 1}, {-60, -94, 60, -10}},
};

}  // namespace

BuyShipSuggestion::BuyShipSuggestion()
    : Control("BuyShipSuggestion"), offer_(*this, [this] { on_reward(); }) {
    // Right edge, below the HUD's top bar.
    set_anchors(1.0f, 0.0f, 1.0f, 0.0f);
    // Both sides hang on the right edge, so the box is 184 - 16 = 168 wide and 530 - 250 = 280
    // high, the size of the card.
    set_margins(-184.0f, 250.0f, -16.0f, 530.0f);
    set_mouse_filter(MouseFilter::Ignore);
    card_ = make_child<Panel>("Card");
    card_->set_rect({CARD_REST, {168.0f, 280.0f}});
    auto* thumb = card_->make_child<TextureRect>("Thumnail");
    thumb->set_expand(true);
    thumb->set_stretch_mode(TextureRect::Stretch::KeepAspectCentered);
    auto* caption = card_->make_child<Label>("Caption", "Try it free");
    caption->set_style(UITheme::get().caption);
    caption->set_font_color(UITheme::get().text);
    buy_ship_ = card_->make_child<TextureButton>("BuyShip");
    ButtonArt::dress(*buy_ship_, "ui/video");
    buy_ship_->pressed.connect(sigc::mem_fun(*this, &BuyShipSuggestion::on_buy_ship_pressed));
    Layout::apply(*this, LAYOUT);
    player_ = make_child<AnimationPlayer>("AnimationPlayer");
    player_->add_animation("idle", UIAnimations::bob("Card", CARD_REST, 10.0f, 1.6));
    // Hidden until a video is ready to be offered.
    set_visible(false);
}

BuyShipSuggestion* BuyShipSuggestion::offer(Node& level, const std::string& key) {
    Global* global = Global::of(level);
    Node* ui = level.get_node_or_null("UI");
    // Also refuses a key the store does not know. All tests come before anything is created, so a
    // refusal leaves the level untouched.
    if (key.empty() || !global || !ui || global->game_state.does_he_owns_spaceship(key) ||
        !global->game_state.get_spaceship(key)) {
        return nullptr;
    }
    auto suggestion = std::make_unique<BuyShipSuggestion>();
    // Set before `add_child`, because `_ready` reads the key and frees the card if it is empty.
    suggestion->spaceship_key = key;
    return ui->add_child(std::move(suggestion));
}

void BuyShipSuggestion::_ready() {
    Control::_ready();
    if (spaceship_key.empty()) {
        set_visible(false);
        queue_free();
        return;
    }
    if (auto* thumb = card_->get_node_as<TextureRect>("Thumnail")) {
        thumb->set_texture("Assets/Imgs/Spaceships/" + spaceship_key + ".png");
    }
    Ads* ads = Ads::find(*get_tree());
    // With ads inactive there is no subscription, and the direct call below sets the state.
    if (ads && ads->ads_active()) {
        ads->video_state_changed.connect(
            sigc::mem_fun(*this, &BuyShipSuggestion::update_buy_item_state));
    }
    // A video may have been ready before the card arrived, with no change left to announce it.
    update_buy_item_state();
}

void BuyShipSuggestion::update_buy_item_state() {
    const Ads* ads = get_tree() ? Ads::find(*get_tree()) : nullptr;
    if (RewardedVideoOffer::can_watch(ads)) {
        buy_ship_->set_disabled(false);
        set_visible(true);
        player_->play("idle");
    } else {
        // Visibility is left alone: a card already shown stays with a disabled button, and one
        // never shown stays hidden.
        buy_ship_->set_disabled(true);
        player_->stop();
    }
}

void BuyShipSuggestion::on_buy_ship_pressed() {
    UIButtons::click(*this);
    offer_.watch(get_tree() ? Ads::find(*get_tree()) : nullptr);
}

void BuyShipSuggestion::on_reward() {
    Global* global = Global::of(*this);
    if (!global) {
        return;
    }
    GameState& state = global->game_state;
    // The craft may have become owned since the offer was made, so ownership is tested again.
    if (!state.does_he_owns_spaceship(spaceship_key)) {
        state.own_spaceship(spaceship_key);
    }
    state.use_spaceship(spaceship_key);
    // Saved before the replay, so the new craft is stored first. The replay comes last because
    // this card sits inside the level being replayed.
    state.save_game_state();
    if (UIHandler* ui = UIHandler::of(*this)) {
        ui->replay_current_level();
    }
}

}  // namespace kv
