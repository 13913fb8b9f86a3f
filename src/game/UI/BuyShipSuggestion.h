#pragma once

#include <string>

#include "engine/ui/Control.h"
#include "game/UI/RewardedVideoOffer.h"

namespace kv {

class AnimationPlayer;
class Node;
class Panel;
class TextureButton;

/// The spacecraft suggestion (template "UI/BuyShipSuggestion"): a small card
/// in a level's interface offering the level's suggested spacecraft for a
/// rewarded video. It shows itself the first time a video is ready and stays;
/// `BuyShip` is enabled only while one is. The watched video makes the craft
/// owned and worn, saves, and restarts the level with it.
class BuyShipSuggestion : public Control {
  public:
    BuyShipSuggestion();

    /// The offered spacecraft; without one the suggestion frees itself.
    std::string spaceship_key;

    /// Adds the suggestion to `level`'s interface ("UI") when the level suggests the
    /// spacecraft `key` and the player does not own it; the suggestion or nullptr.
    static BuyShipSuggestion* offer(Node& level, const std::string& key);

    /// Enables `BuyShip` (and shows the suggestion) while a video is ready.
    void update_buy_item_state();
    TextureButton* buy_ship_button() const { return buy_ship_; }
    AnimationPlayer* animation_player() const { return player_; }

    void _ready() override;

  private:
    void on_buy_ship_pressed();
    void on_reward();

    Panel* card_ = nullptr;
    TextureButton* buy_ship_ = nullptr;
    AnimationPlayer* player_ = nullptr;
    RewardedVideoOffer offer_;
};

}  // namespace kv
