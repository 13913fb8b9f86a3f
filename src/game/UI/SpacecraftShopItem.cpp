/*
 * Shows one spacecraft as owned, worn, buyable or locked, a state that render() works out afresh
 * from the game state. Buying with coins also puts the craft on, while a video reward only gives
 * ownership. Both paths save first and then emit need_to_update, on which the shop replaces its
 * cards, this one included. `spaceship_key` must be set before the card becomes ready, since every
 * lookup goes by it.
 */
#include "game/UI/SpacecraftShopItem.h"

#include "engine/ui/Button.h"
#include "engine/ui/ConfirmButton.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/TextureButton.h"
#include "engine/ui/TextureRect.h"
#include "game/Global/UITheme.h"
#include "game/Save/GameState.h"
#include "game/UI/Layout.h"
#include "game/UI/UIButtons.h"

namespace kv {

namespace {

constexpr float HEIGHT = 214.0f;

// `InUse` and `Wear` share one rectangle because render() shows at most one of them. `Buy` ends
// 166 from the right edge and `BuyVideo` begins at 150, which leaves a gap of 16.
constexpr LayoutElement LAYOUT[] = {
    {"Banner/Thumbnail", {0, 0.5f, 0, 0.5f}, {14, -92, 198, 92}},
    {"Banner/Checkmark", {0, 0, 0, 0}, {150, 12, 206, 68}},
    {"Banner/Name", {0, 0, 1, 0}, {214, 10, -20, 66}},
    {"Banner/InUse", {1, 1, 1, 1}, {-236, -104, -24, -24}},
    {"Banner/Wear", {1, 1, 1, 1}, {-236, -104, -24, -24}},
    {"Banner/PriceContainer", {0, 0, 0, 0}, {222, 66, 420, 118}},
    {"Banner/Buy", {1, 1, 1, 1}, {-400, -88, -166, -14}},
    {"Banner/BuyVideo", {1, 1, 1, 1}, {-150, -94, -24, -8}},
    {"Overlay", {0, 0, 1, 1}, {0, 0, 0, 0}},
    {"Lock", {0, 0.5f, 0, 0.5f}, {72, -50, 136, 30}},
    {"Overlay/Unlocks", {0, 0, 1, 1}, {214, 90, -20, -20}},
};

}  // namespace

SpacecraftShopItem::SpacecraftShopItem() : ShopItem("SpacecraftShopItem", HEIGHT, true) {
    const UITheme& theme = UITheme::get();
    auto* check = banner_->make_child<TextureRect>("Checkmark");
    check->set_texture(std::string("Assets/Imgs/ui/checkmark.png"));
    check->set_expand(true);
    checkmark_ = check;
    auto* in_use = banner_->make_child<Label>("InUse", "In use");
    in_use->set_style(theme.heading);
    in_use->set_font_color(theme.success);
    in_use_ = in_use;
    auto* wear = banner_->make_child<Button>("Wear", "Wear");
    wear->set_mouse_filter(MouseFilter::Pass);
    wear->pressed.connect(sigc::mem_fun(*this, &SpacecraftShopItem::on_wear_pressed));
    wear_ = wear;
    // 700 coins in one tap was too easy to spend by accident: the first press asks.
    buy_->pressed.connect([this] { UIButtons::click(*this); });
    // The cast holds because this constructor passes true for `confirmed_buy`. The purchase hangs
    // on `confirmed`, so the plain press above gives only the click.
    static_cast<ConfirmButton*>(buy_)->confirmed.connect(
        sigc::mem_fun(*this, &SpacecraftShopItem::on_buy_pressed));

    auto* overlay = make_child<Panel>("Overlay");
    overlay->set_fill_color(theme.shade_behind_popup);
    overlay->set_border_width(0.0f);
    overlay->set_mouse_filter(MouseFilter::Ignore);
    auto* unlocks = overlay->make_child<Label>("Unlocks");
    unlocks->set_style(theme.caption);
    unlocks->set_align(HAlign::Left);
    overlay_ = overlay;
    auto* lock = make_child<TextureRect>("Lock");
    lock->set_texture(std::string("Assets/Imgs/ui/lock.png"));
    lock->set_expand(true);
    lock_ = lock;
    Layout::apply(*this, LAYOUT);
}

void SpacecraftShopItem::_ready() {
    ShopItem::_ready();
    render();
}

void SpacecraftShopItem::render() {
    GameState* s = state();
    const Json* record = s ? s->get_spaceship(spaceship_key) : nullptr;
    // Without a state or a record this is an empty object, and the value() calls below fall back
    // to their defaults.
    spaceship = record ? *record : Json::object();

    checkmark_->set_visible(false);
    thumbnail_->set_texture("Assets/Imgs/Spaceships/" + spaceship_key + ".png");
    name_->set_text(spaceship.value("name", std::string()));
    name_->set_align(HAlign::Left);
    name_->set_font_color(UITheme::get().heading.color);
    name_->set_z_index(0);
    // Clears what an earlier render may have shown. The coin and video buttons and the price are
    // only hidden in this method, not shown again, so a card that was locked or owned becomes
    // buyable only by being made anew, as Shop::render_store() does.
    for (Control* c : {static_cast<Control*>(wear_), in_use_, overlay_, lock_}) {
        c->set_visible(false);
    }
    const std::string group_key = spaceship.value("associated_levels_group", std::string());
    const Json* group = s ? s->get_levels_group(group_key) : nullptr;
    // Ownership is tested before the levels group, so an owned craft stays wearable even if its
    // group is locked.
    if (s && s->does_he_owns_spaceship(spaceship_key)) {
        state_ = State::Owned;
        for (Control* c :
             {static_cast<Control*>(buy_video_), static_cast<Control*>(buy_), price_container_}) {
            c->set_visible(false);
        }
        wear_->set_visible(true);
        wear_->set_disabled(false);
        name_->set_align(HAlign::Center);
        if (s->get_spaceship_in_use_key() == spaceship_key) {
            // Worn already: "In use" takes the button's place (a greyed "Wear" beside it
            // said the same thing twice).
            wear_->set_disabled(true);
            wear_->set_visible(false);
            state_ = State::Worn;
            checkmark_->set_visible(true);
            in_use_->set_visible(true);
        }
    } else if (group && !group->value("locked", true)) {
        state_ = State::Buyable;
        show_price(spaceship.value("price", 0.0));
        // Only a buyable card needs to follow the video state; in the other states the video
        // button is hidden.
        listen_to_video_state();
    } else {
        state_ = State::Locked;
        for (Control* c : {static_cast<Control*>(buy_video_), static_cast<Control*>(buy_),
                           price_container_, in_use_, static_cast<Control*>(wear_), checkmark_}) {
            c->set_visible(false);
        }
        name_->set_align(HAlign::Center);
        // Over the shade, so a locked craft's name reads (it was dark grey on navy).
        name_->set_font_color(UITheme::get().text_muted);
        name_->set_z_index(1);
        overlay_->set_visible(true);
        lock_->set_visible(true);
        auto* unlocks = overlay_->get_node_as<Label>("Unlocks");
        // A group named "Alpha" gives "Opens with Alpha"; with no group the line is left blank.
        unlocks->set_text(group ? "Opens with " + group->value("name", std::string()) : "");
        unlocks->set_align(HAlign::Center);
    }
}

bool SpacecraftShopItem::wear() {
    GameState* s = state();
    // use_spaceship() stands last because it makes the change; it is not reached for a craft
    // already worn. On false nothing is saved or redrawn.
    if (!s || s->get_spaceship_in_use_key() == spaceship_key || !s->use_spaceship(spaceship_key)) {
        return false;
    }
    s->save_game_state();
    // Emitted after the change and the save, so that the shop redraws from the new state; this
    // card is queued for deletion during the call.
    need_to_update.emit();
    return true;
}

void SpacecraftShopItem::on_wear_pressed() {
    GameState* s = state();
    // Tested before the click, so a press that cannot change anything stays silent.
    if (s && s->get_spaceship_in_use_key() != spaceship_key &&
        s->does_he_owns_spaceship(spaceship_key)) {
        UIButtons::click(*this);
        wear();
    }
}

void SpacecraftShopItem::on_buy_pressed() {
    GameState* s = state();
    if (s && s->buy_spaceship(spaceship_key)) {
        // wear() does the saving and the redraw for the purchase too. In that redraw the craft is
        // owned but not yet in the shop's snapshot, so its new card beats.
        wear();
    }
}

void SpacecraftShopItem::on_video_reward() {
    GameState* s = state();
    if (!s) {
        return;
    }
    // The craft may have become owned between the start of the video and this grant, and then it
    // is not added again.
    if (!s->does_he_owns_spaceship(spaceship_key)) {
        s->own_spaceship(spaceship_key);
    }
    s->save_game_state();
    // The craft is not put on here: the new card offers `Wear`.
    need_to_update.emit();
}

}  // namespace kv
