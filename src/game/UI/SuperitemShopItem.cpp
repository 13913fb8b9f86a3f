/*
 * Fills one shop card from a catalog record and turns its two ways of paying into a grant in the
 * game state. The constructor adds the quantity label to the base card's parts and places them;
 * `_ready` then draws the card through `render`. A coin purchase and a video reward both end in
 * `need_to_update`, which tells listeners that the store has changed.
 */
#include "game/UI/SuperitemShopItem.h"

#include <cmath>

#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/TextureRect.h"
#include "game/Global/UITheme.h"
#include "game/Save/GameState.h"
#include "game/UI/Layout.h"
#include "game/UI/UIButtons.h"

namespace kv {

namespace {

constexpr float HEIGHT = 190.0f;

constexpr LayoutElement LAYOUT[] = {
    {"Banner/Thumbnail", {0, 0.5f, 0, 0.5f}, {30, -74, 178, 74}},
    {"Banner/Qte", {0, 1, 0, 1}, {120, -62, 204, -12}},
    {"Banner/Name", {0, 0, 1, 0}, {214, 10, -20, 66}},
    {"Banner/PriceContainer", {0, 0, 0, 0}, {222, 62, 420, 112}},
    {"Banner/Buy", {1, 1, 1, 1}, {-400, -80, -166, -10}},
    {"Banner/BuyVideo", {1, 1, 1, 1}, {-150, -86, -24, -4}},
};

}  // namespace

SuperitemShopItem::SuperitemShopItem() : ShopItem("SuperitemShopItem", HEIGHT) {
    qte_ = banner_->make_child<Label>("Qte");
    qte_->set_style(UITheme::get().number);
    buy_->pressed.connect(sigc::mem_fun(*this, &SuperitemShopItem::on_buy_pressed));
    Layout::apply(*this, LAYOUT);
}

void SuperitemShopItem::_ready() {
    ShopItem::_ready();
    render();
}

void SuperitemShopItem::render() {
    GameState* s = state();
    // An empty or unknown key, or no game state, leaves the card as it was built.
    const Json* item = s && !super_item_key.empty() ? s->get_super_item(super_item_key) : nullptr;
    if (!item) {
        return;
    }
    name_->set_text(item->value("name", std::string()));
    thumbnail_->set_texture("Assets/Imgs/SpecialItems/" + item->value("thumb", std::string()) +
                            ".png");
    // A record without `qte` counts as one use, which hides the label. A fraction is cut down: 2.7
    // is shown as x2.
    const double qte = item->value("qte", 1.0);
    qte_->set_visible(qte != 1.0);
    qte_->set_text("x" + std::to_string(static_cast<long long>(std::floor(qte))));
    show_price(item->value("price", 0.0));
    listen_to_video_state();
}

const std::string& SuperitemShopItem::get_qte_text() const {
    return qte_->get_text();
}

bool SuperitemShopItem::is_qte_visible() const {
    return qte_->is_visible();
}

void SuperitemShopItem::on_buy_pressed() {
    UIButtons::click(*this);
    GameState* s = state();
    // A refused purchase ends here: nothing is saved and no update is signalled.
    if (s && s->buy_super_item(super_item_key)) {
        // The store saves the grant before taking the coins; save the payment too.
        s->save_game_state();
        need_to_update.emit();
    }
}

void SuperitemShopItem::on_video_reward() {
    if (GameState* s = state()) {
        s->own_super_item(super_item_key);
        need_to_update.emit();
    }
}

}  // namespace kv
