/*
 * Fills a popup from the game state with a scrolling column of cards and a strip of owned super
 * items. Cards are not updated in place: after a change a card emits need_to_update, and
 * render_store() discards the children of both lists and builds new ones. Because the cards do not
 * survive this, two snapshots of what was owned at the last drawing are kept here, and the
 * difference from the present state decides which new card or tile is animated.
 */
#include "game/UI/Shop.h"

#include <algorithm>

#include "engine/ui/BoxContainer.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/TextureButton.h"
#include "game/Global/Global.h"
#include "game/Global/UIHandler.h"
#include "game/Global/UITheme.h"
#include "game/UI/Balance.h"
#include "game/UI/BoughtSuperItem.h"
#include "game/UI/ItemsSectionTitle.h"
#include "game/UI/Layout.h"
#include "game/UI/SpacecraftShopItem.h"
#include "game/UI/SuperitemShopItem.h"
#include "game/UI/SwipeScrollContainer.h"
#include "game/UI/UIButtons.h"

namespace kv {

namespace {

// The parts are kept apart by their offsets. The title stops 120 short of the right edge while
// `Close` reaches 104 in from it, and the scroll area starts at 240, which is 14 below the strip's
// end at 226.
constexpr LayoutElement LAYOUT[] = {
    {"Content/PopupContainer", {0, 0, 1, 1}, {20, 50, -20, -30}},
    {"Content/PopupContainer/Title", {0, 0, 1, 0}, {120, 16, -120, 96}},
    {"Content/PopupContainer/Close", {1, 0, 1, 0}, {-104, 8, -8, 104}},
    {"Content/PopupContainer/SuperItemsList", {0, 0, 1, 0}, {30, 110, -30, 226}},
    // The badge's origin is its right end: it grows to the left into the strip's free end.
    {"Content/PopupContainer/Balance", {1, 0, 1, 0}, {-30, 168, -30, 168}},
    {"Content/PopupContainer/Scroll", {0, 0, 1, 1}, {20, 240, -20, -16}},
};

/// A card for `key`, set before it starts, that asks the shop to redraw after a change.
template <class Card>
Card* add_card(BoxContainer& list, std::string Card::*key_field, const std::string& key,
               Shop& shop) {
    // The card is built apart from the list because it reads its key when it becomes ready, which
    // adding it can bring about. The member pointer lets one template fill either card type's key
    // field.
    auto made = std::make_unique<Card>();
    (*made).*key_field = key;
    Card* card = list.add_child(std::move(made));
    card->need_to_update.connect(sigc::mem_fun(shop, &Shop::render_store));
    return card;
}

}  // namespace

Shop::Shop() : Popup("Shop") {
    const UITheme& theme = UITheme::get();
    auto* panel = content()->make_child<Panel>("PopupContainer");
    auto* title = panel->make_child<Label>("Title", "Shop");
    title->set_style(theme.title);
    auto* close_btn = panel->make_child<TextureButton>("Close");
    close_btn->set_normal_texture(std::string("Assets/Imgs/Ads/close.png"));
    close_btn->set_expand(true);
    close_btn->pressed.connect(sigc::mem_fun(*this, &Shop::close));
    super_items_list_ = panel->make_child<HBoxContainer>("SuperItemsList");
    super_items_list_->set_separation(18.0f);
    super_items_list_->set_mouse_filter(MouseFilter::Ignore);
    // Follows the live balance by itself.
    panel->make_child<Balance>("Balance");
    scroll_ = panel->make_child<SwipeScrollContainer>("Scroll");
    scroll_->set_h_scroll_enabled(false);
    items_container_ = scroll_->make_child<VBoxContainer>("Items");
    items_container_->set_separation(16.0f);
    items_container_->set_mouse_filter(MouseFilter::Pass);
    Layout::apply(*this, LAYOUT);
}

void Shop::_ready() {
    Popup::_ready();
    if (Global* global = Global::of(*this)) {
        GameState& s = global->game_state;
        // Taken before the first drawing, so what the player already owns counts as old. With the
        // empty defaults, opening the shop would animate everything owned.
        last_owned_special_items_state = s.get_owned_super_items();
        last_owned_space_ship = s.get_owned_spaceships();
    }
    render_store();
}

void Shop::render_store() {
    for (BoxContainer* list : {items_container_, super_items_list_}) {
        for (Node* old : list->get_children()) {
            // Hidden at once so the list lays out without it before it is freed.
            if (auto* c = dynamic_cast<Control*>(old)) {
                c->set_visible(false);
            }
            // Queued and not deleted on the spot, since this can run inside a need_to_update
            // signal from one of these very cards.
            old->queue_free();
        }
    }
    // The order matters: both calls append to items_container_, and the spacecraft part ends with
    // the "Buy Also" title that must stand above the super items.
    render_spaceships();
    render_super_items();
}

void Shop::render_spaceships() {
    Global* global = Global::of(*this);
    if (!global) {
        return;
    }
    GameState& s = global->game_state;
    for (const auto& [key, record] : s.spaceships().items()) {
        auto* card = add_card(*items_container_, &SpacecraftShopItem::spaceship_key, key, *this);
        // The snapshot is an array of keys. If it holds "a" and the state now owns "a" and "b",
        // only the card of "b" beats.
        const bool was_owned = std::find(last_owned_space_ship.begin(), last_owned_space_ship.end(),
                                         Json(key)) != last_owned_space_ship.end();
        if (s.does_he_owns_spaceship(key) && !was_owned) {
            card->play_buy_item();
        }
    }
    // Moved forward only after the loop; set earlier, it would already contain the new craft and
    // no card would beat.
    last_owned_space_ship = s.get_owned_spaceships();

    auto* title = items_container_->add_child(std::make_unique<ItemsSectionTitle>());
    title->set_title("Buy Also");
}

void Shop::render_super_items() {
    Global* global = Global::of(*this);
    if (!global) {
        return;
    }
    GameState& s = global->game_state;
    // The column gets a card for each catalog entry, owned or not; the strip below takes only what
    // is owned.
    for (const auto& [key, record] : s.super_items().items()) {
        add_card(*items_container_, &SuperitemShopItem::super_item_key, key, *this);
    }
    for (const auto& [key, owned] : s.get_owned_super_items().items()) {
        auto made = std::make_unique<BoughtSuperItem>();
        made->super_item_key = key;
        auto* tile = super_items_list_->add_child(std::move(made));
        // A key missing from the snapshot pops in as new. A known key beats when its count differs
        // either way, so 2 to 3 and 3 to 2 both animate and 2 to 2 does not. A missing "qte"
        // counts as 0.
        const auto before = last_owned_special_items_state.find(key);
        if (before == last_owned_special_items_state.end()) {
            tile->play_new_item();
        } else if (before->value("qte", 0.0) != owned.value("qte", 0.0)) {
            tile->play_anim();
        }
    }
    last_owned_special_items_state = s.get_owned_super_items();
}

void Shop::close() {
    UIButtons::click(*this);
    if (UIHandler* ui = UIHandler::of(*this)) {
        ui->hide_store();
    }
}

bool Shop::on_back_request() {
    if (UIHandler* ui = UIHandler::of(*this)) {
        ui->hide_store();
    }
    return true;
}

}  // namespace kv
