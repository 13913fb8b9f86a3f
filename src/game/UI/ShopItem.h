#pragma once

#include <sigc++/sigc++.h>
#include <memory>
#include <string>

#include "engine/render/ClipsChildren.h"
#include "engine/ui/Control.h"
#include "game/UI/RewardedVideoOffer.h"

namespace kv {

class Ads;
class AnimationPlayer;
class Button;
class GameState;
class Label;
class Panel;
class TextureButton;
class TextureRect;

/// What the shop's two kinds of card share: the card face `Banner` with
/// `Thumbnail`, `Name`, `PriceContainer`/`Price`, `Buy` (coins) and `BuyVideo`
/// (a rewarded video), the "BuyItem" beat, and `need_to_update`, which asks
/// the shop to draw itself again after a change. `BuyVideo` is enabled exactly
/// while a video is loaded; its grant comes through a RewardedVideoOffer. A card
/// draws nothing beyond a margin around itself, so cards scrolled out of the
/// list cost nothing to draw.
class ShopItem : public Control, public ClipsChildren {
  public:
    static constexpr float WIDTH = 624.0f;
    static constexpr const char* CONFIRM_BUY = "Sure?";

    /// `confirmed_buy`: `Buy` is a ConfirmButton (a second press buys: spacecraft cost much).
    ShopItem(std::string name, float height, bool confirmed_buy = false);

    /// Enables `BuyVideo` while a rewarded video is loaded.
    void update_buy_with_rewarded_video_button();
    /// Plays "BuyItem".
    void play_buy_item();

    TextureButton* buy_video_button() const { return buy_video_; }
    Button* buy_button() const { return buy_; }
    AnimationPlayer* animation_player() const { return player_; }
    bool is_waiting_for_video() const { return offer_.is_waiting(); }
    bool get_children_clip_rect(Rect2& local_rect) const override;

    sigc::signal<void()> need_to_update;

  protected:
    /// The store, or nullptr outside a running game.
    GameState* state() const;
    Ads* ads() const;
    /// Starts listening to the video state and sets `BuyVideo` once.
    void listen_to_video_state();
    /// Price as a whole number, `Buy` disabled when the balance is short of it.
    void show_price(double price);
    /// What a watched video grants (after its reward or click).
    virtual void on_video_reward() = 0;

    Panel* banner_ = nullptr;
    TextureRect* thumbnail_ = nullptr;
    Label* name_ = nullptr;
    Control* price_container_ = nullptr;
    Label* price_ = nullptr;
    Button* buy_ = nullptr;
    TextureButton* buy_video_ = nullptr;
    AnimationPlayer* player_ = nullptr;

  private:
    void on_buy_video_pressed();

    RewardedVideoOffer offer_;
    sigc::connection video_state_;
};

}  // namespace kv
