#pragma once

#include <string>

#include "engine/ui/Control.h"

namespace kv {

class AnimationPlayer;
class Label;
class TextureRect;

/// A tile of the shop's strip of owned super items (template
/// "UI/BoughtSuperItem"): the item's picture and the uses left. "BuyItem"
/// beats when more were bought, "NewItem" pops the tile in when the item is
/// new. `super_item_key` is set before the tile enters the shop.
class BoughtSuperItem : public Control {
  public:
    static constexpr float SIZE = 112.0f;

    BoughtSuperItem();

    std::string super_item_key;

    void play_anim();
    void play_new_item();
    AnimationPlayer* animation_player() const { return player_; }
    const std::string& get_label_text() const;

    void _ready() override;

  private:
    TextureRect* bg_ = nullptr;
    Label* label_ = nullptr;
    AnimationPlayer* player_ = nullptr;
};

}  // namespace kv
