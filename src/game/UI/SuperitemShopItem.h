#pragma once

#include <string>

#include "game/UI/ShopItem.h"

namespace kv {

/// The shop's card of one super item (template "UI/SuperitemShopItem"): its
/// name, picture, how many uses one purchase grants (`Qte`, hidden for one),
/// bought with coins or a rewarded video. Super items are never locked.
class SuperitemShopItem : public ShopItem {
  public:
    SuperitemShopItem();

    std::string super_item_key;

    /// Sets the card from the catalog and the balance (only with a key).
    void render();
    const std::string& get_qte_text() const;
    bool is_qte_visible() const;

    void _ready() override;

  protected:
    void on_video_reward() override;

  private:
    void on_buy_pressed();

    Label* qte_ = nullptr;
};

}  // namespace kv
