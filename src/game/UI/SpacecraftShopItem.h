#pragma once

#include <string>

#include "engine/io/Json.h"
#include "game/UI/ShopItem.h"

namespace kv {

/// The shop's card of one spacecraft (template "UI/SpacecraftShopItem").
/// Its state is read when it starts: owned and worn (`Wear`, `Checkmark`,
/// `InUse`), owned (`Wear`), buyable once its level group is unlocked
/// (`Price`, `Buy`, `BuyVideo`), or locked (`Overlay`, `Lock`). Buying wears
/// the craft at once; a rewarded video grants it without wearing it.
class SpacecraftShopItem : public ShopItem {
  public:
    enum class State { Worn, Owned, Buyable, Locked };

    SpacecraftShopItem();

    std::string spaceship_key = "1";
    /// The catalog record, read when the card starts.
    Json spaceship = Json::object();

    /// Sets the card's state from the store.
    void render();
    State get_state() const { return state_; }

    void _ready() override;

  protected:
    void on_video_reward() override;

  private:
    void on_buy_pressed();
    void on_wear_pressed();
    /// Wears the craft when it is owned and not worn yet; false otherwise.
    bool wear();

    Control* checkmark_ = nullptr;
    Control* in_use_ = nullptr;
    Button* wear_ = nullptr;
    Control* overlay_ = nullptr;
    Control* lock_ = nullptr;
    State state_ = State::Locked;
};

}  // namespace kv
