/*
 * Drives the shop popup inside the running menu by tapping its controls, then compares what the
 * cards show with the game state and the saved file. The fixture opens the shop, finds cards by
 * key and scrolls to a control before it taps it. Coins, unlocked level groups and owned items are
 * set before the shop is opened or reopened, so that the cards are drawn from them. A purchase
 * redraws the list, so tests look a card up again for the next check instead of keeping a pointer
 * to it.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "MenuFixture.h"
#include "engine/render/Sprite.h"
#include "engine/scene/AnimationPlayer.h"
#include "engine/scene/CanvasLayer.h"
#include "engine/ui/BoxContainer.h"
#include "engine/ui/Button.h"
#include "engine/ui/ConfirmButton.h"
#include "engine/ui/Label.h"
#include "engine/ui/TextureButton.h"
#include "game/UI/Balance.h"
#include "game/UI/BoughtSuperItem.h"
#include "game/UI/Shop.h"
#include "game/UI/SpacecraftShopItem.h"
#include "game/UI/SuperitemShopItem.h"
#include "game/UI/SwipeScrollContainer.h"

using namespace kv;
using namespace kv::test;

namespace {

using CraftState = SpacecraftShopItem::State;

// Holds no card pointers of its own: the lookups walk the popup's current children. After a redraw
// the old cards stay in the tree until they are freed, and a stored pointer could still name one
// of them.
struct ShopPopup : MenuFixture {
    // Returns null if no shop came up. The wait also matters to press(), which reads rectangles
    // that must have stopped moving.
    Shop* open() {
        ui->show_store_popup();
        seconds(0.5);  // the slide in
        return shop();
    }
    // The cast gives null both when there is no popup and when the popup is of another type. The
    // closing test relies on that null, while the lookups below dereference the result and so need
    // an open shop.
    Shop* shop() const { return dynamic_cast<Shop*>(ui->store_popup.get()); }
    /// Shown cards only: the rows of the last drawing, not those waiting to be freed.
    template <class T>
    std::vector<T*> rows() const {
        std::vector<T*> out;
        for (Node* n : shop()->items_container()->get_children()) {
            // A child that is not a T, such as the title that stands among the cards, fails the
            // cast and is skipped.
            auto* row = dynamic_cast<T*>(n);
            if (row && row->is_visible() && !row->is_queued_for_deletion()) {
                out.push_back(row);
            }
        }
        return out;
    }
    // Null when no shown card has this key. Callers that dereference the result at once must ask
    // for a card that is on show.
    SpacecraftShopItem* craft(const std::string& key) const {
        for (auto* c : rows<SpacecraftShopItem>()) {
            if (c->spaceship_key == key) {
                return c;
            }
        }
        return nullptr;
    }
    SuperitemShopItem* item(const std::string& key) const {
        for (auto* c : rows<SuperitemShopItem>()) {
            if (c->super_item_key == key) {
                return c;
            }
        }
        return nullptr;
    }
    // Unlike rows(), this does not look at visibility: a tile counts as long as it is not queued
    // for deletion.
    std::vector<BoughtSuperItem*> tiles() const {
        std::vector<BoughtSuperItem*> out;
        for (Node* n : shop()->super_items_list()->get_children()) {
            if (auto* t = dynamic_cast<BoughtSuperItem*>(n); t && !t->is_queued_for_deletion()) {
                out.push_back(t);
            }
        }
        return out;
    }
    /// Scrolls the list so the control is on screen, then taps it.
    void press(Control* c) {
        // A failed ASSERT returns from press() alone, so the calling test still goes on with its
        // next line.
        ASSERT_NE(c, nullptr);
        ASSERT_TRUE(c->is_visible_in_tree());
        SwipeScrollContainer* list = shop()->scroll();
        const Rect2 window = list->get_global_rect();
        const Rect2 r = c->get_global_rect();
        // Moves the scroll by the distance between the two centres. With a scroll of 100, a
        // control centred at y 900 and a window centred at 600, the new scroll is 100 + 900 - 600
        // = 400.
        list->set_v_scroll(list->get_v_scroll() + r.center().y - window.center().y);
        frame();
        // The rectangle is read again because scrolling moves the control on screen; r still holds
        // the place it had before.
        tap(c->get_global_rect().center());
        frame();
    }
    // Sets the balance to the given amount instead of adding to it: with 300 coins in hand,
    // give_coins(1000) adds 700. A lower target adds a negative amount.
    void give_coins(double coins) { state().add_to_balance(coins - state().get_balance()); }
    // Gives -1 for an item without a record, to tell it from an owned item that has run out. A
    // record without "qte" reads as 0.
    double owned_qte(const std::string& key) {
        const Json* owned = state().get_owned_super_item(key);
        return owned ? owned->value("qte", 0.0) : -1.0;
    }
    // Counts the entries instead of testing for presence, so that a craft granted twice shows up
    // as 2.
    int owned_count(const std::string& key) {
        const Json& owned = state().get_owned_spaceships();
        return static_cast<int>(std::count(owned.begin(), owned.end(), Json(key)));
    }
    /// Plays the simulated rewarded video to its end (its reward) and lets the grant arrive.
    void watch_whole_video() {
        seconds(6.0);
        seconds(0.5);
    }
};

}  // namespace

TEST_F(ShopPopup, ANewPlayerSeesTheCraftInUseLockedCraftsAndThreeHints) {
    // No state is set first: the values below are those of a new player, with craft "1" worn, 3
    // hints and 0 coins.
    open();
    ASSERT_NE(shop(), nullptr);
    EXPECT_EQ(rows<SpacecraftShopItem>().size(), 5u);
    EXPECT_EQ(craft("1")->get_state(), CraftState::Worn);
    EXPECT_TRUE(craft("1")->get_node_as<Control>("Banner/Checkmark")->is_visible());
    EXPECT_TRUE(craft("1")->get_node_as<Control>("Banner/InUse")->is_visible());
    EXPECT_FALSE(craft("1")->get_node_as<Control>("Banner/Wear")->is_visible())
        << "\"In use\" says it alone";
    for (const char* key : {"2", "3", "4", "5"}) {
        SCOPED_TRACE(key);
        EXPECT_EQ(craft(key)->get_state(), CraftState::Locked);
        EXPECT_TRUE(craft(key)->get_node_as<Control>("Lock")->is_visible());
        EXPECT_FALSE(craft(key)->buy_button()->is_visible());
        // The name reads: drawn over the lock's shade, in a light colour.
        auto* name = craft(key)->get_node_as<Label>("Banner/Name");
        // The effective index is compared because the two nodes sit at different depths: the name
        // is under Banner, the overlay directly under the card.
        EXPECT_GT(name->get_effective_z_index(),
                  craft(key)->get_node_as<CanvasItem>("Overlay")->get_effective_z_index());
        const Color c = name->get_font_color();
        // With channels from 0 to 1, white sums to 3, so a sum above 2 asks for an average above
        // two thirds.
        EXPECT_GT(c.r + c.g + c.b, 2.0f);
    }
    EXPECT_EQ(item("bulb")->get_qte_text(), "x3");
    EXPECT_EQ(item("bulb")->get_node_as<Label>("Banner/PriceContainer/Price")->get_text(), "500");
    EXPECT_FALSE(item("freez")->is_qte_visible());
    EXPECT_TRUE(item("bulb")->buy_button()->is_disabled()) << "0 coins";
    ASSERT_EQ(tiles().size(), 1u);
    EXPECT_EQ(tiles()[0]->get_label_text(), "3");
    EXPECT_FALSE(tiles()[0]->animation_player()->is_playing()) << "nothing animates at opening";
    // The title comes after the five craft cards, so it is child 5 counted from 0. One more craft
    // card before it would shift this index.
    auto* title = shop()->items_container()->get_child(5)->get_node_as<Label>("Title");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->get_text(), "Buy Also");
}

TEST_F(ShopPopup, SuperItemsBoughtWithCoinsGrantTheirQuantityAndAreSaved) {
    struct Case {
        const char* what;
        const char* key;
        double coins;
        double qte_before;  // -1: not owned
        double qte_after;
        const char* tile_animation;  // "" when nothing was bought
    };
    // Both items cost 500. In the second case 800 coins and 0 hints become 300 coins and 3 hints,
    // and the bulb button must then be disabled because 300 no longer pays for another purchase.
    const Case cases[] = {
        {"hints with exactly their price", "bulb", 500, 3, 6, "BuyItem"},
        {"hints when the bulb is at 0", "bulb", 800, 0, 3, "BuyItem"},
        {"the first freeze", "freez", 500, -1, 1, "NewItem"},
        {"hints with too few coins", "bulb", 499, 3, 3, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The shop is closed before the state changes, so that open() draws its cards from the new
        // state. On the first pass no shop has been opened yet.
        ui->hide_store();
        frame();
        // Drops what the earlier case left behind, hints included. A case with qte_before -1 then
        // starts without a record.
        state().get_owned_super_items() = Json::object();
        if (c.qte_before >= 0) {
            // Owning the item creates its record, so the lookup that follows finds one; the
            // quantity is then replaced by the case's own.
            state().own_super_item(c.key);
            (*state().get_owned_super_item(c.key))["qte"] = c.qte_before;
        }
        give_coins(c.coins);
        open();
        const bool can_pay = c.coins >= 500;
        EXPECT_EQ(item(c.key)->buy_button()->is_disabled(), !can_pay);
        item(c.key)->buy_button()->set_disabled(false);  // a purchase still asked for must fail
        press(item(c.key)->buy_button());
        EXPECT_DOUBLE_EQ(owned_qte(c.key), c.qte_after);
        EXPECT_DOUBLE_EQ(state().get_balance(), can_pay ? c.coins - 500 : c.coins);
        const Json on_disk = saved();
        EXPECT_DOUBLE_EQ(on_disk["super_items"][c.key].value("qte", -1.0), c.qte_after);
        if (can_pay) {
            EXPECT_DOUBLE_EQ(on_disk["balance"].get<double>(), state().get_balance())
                << "the payment is saved with the grant";
        }
        if (*c.tile_animation) {
            // The vector needs a name: begin() and end() must come from the same one, and each
            // call of tiles() returns a new one.
            auto all = tiles();
            auto tile = std::find_if(all.begin(), all.end(), [&](BoughtSuperItem* t) {
                return t->super_item_key == c.key;
            });
            ASSERT_NE(tile, all.end());
            EXPECT_EQ((*tile)->animation_player()->get_current_animation(), c.tile_animation);
            EXPECT_EQ((*tile)->get_label_text(), std::to_string(static_cast<int>(c.qte_after)));
        }
        if (can_pay) {
            // Looks at the bulb card even when the freeze was bought, since the cards share one
            // balance: paying 500 out of 500 must disable the bulb's button too.
            EXPECT_EQ(item("bulb")->buy_button()->is_disabled(), state().get_balance() < 500)
                << "the redraw reads the new balance";
        }
    }
}

TEST_F(ShopPopup, ACraftBoughtWithCoinsIsWornAtOnceAndSwitchable) {
    // Turns craft "2" from Locked into Buyable. A locked card hides its buy button, and press()
    // would then fail its visibility check.
    state().unlock_levels_group("1");
    give_coins(699);
    open();
    EXPECT_EQ(craft("2")->get_state(), CraftState::Buyable);
    EXPECT_TRUE(craft("2")->buy_button()->is_disabled()) << "699 coins for a 700 craft";
    // The button is left disabled here, unlike in the super item test, so the tap itself must have
    // no effect.
    press(craft("2")->buy_button());
    EXPECT_FALSE(state().does_he_owns_spaceship("2"));

    give_coins(1000);
    ui->hide_store();
    frame();
    open();
    auto* badge = shop()->get_node_as<Balance>("Content/PopupContainer/Balance");
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(badge->get_shown_text(), "1000");
    press(craft("2")->buy_button());
    EXPECT_FALSE(state().does_he_owns_spaceship("2")) << "the first press only asks";
    EXPECT_EQ(craft("2")->buy_button()->get_text(), ShopItem::CONFIRM_BUY);
    EXPECT_DOUBLE_EQ(state().get_balance(), 1000);
    // The second press confirms and pays: 1000 - 700 = 300. By the time press() returns, the craft
    // is owned, worn and saved.
    press(craft("2")->buy_button());
    EXPECT_TRUE(state().does_he_owns_spaceship("2"));
    EXPECT_EQ(state().get_spaceship_in_use_key(), "2");
    EXPECT_DOUBLE_EQ(state().get_balance(), 300);
    EXPECT_EQ(badge->get_shown_text(), "300") << "the badge follows the payment";
    EXPECT_EQ(craft("2")->get_state(), CraftState::Worn);
    EXPECT_EQ(craft("2")->animation_player()->get_current_animation(), "BuyItem");
    // Wearing craft "2" takes the worn state from craft "1", which stays owned and can be put on
    // again below.
    EXPECT_EQ(craft("1")->get_state(), CraftState::Owned);
    const Json on_disk = saved();
    EXPECT_EQ(on_disk["spaceship_in_use"], "2") << "saved before the animation";
    EXPECT_DOUBLE_EQ(on_disk["balance"].get<double>(), 300);

    press(craft("1")->get_node_as<Control>("Banner/Wear"));
    EXPECT_EQ(state().get_spaceship_in_use_key(), "1");
    EXPECT_EQ(craft("1")->get_state(), CraftState::Worn);
    EXPECT_EQ(saved()["spaceship_in_use"], "1");
    EXPECT_EQ(global->player_packed_scene, "Player/1");
}

// An armed purchase that the player leaves alone goes back to "Buy": a later single press
// only asks again.
TEST_F(ShopPopup, AnArmedCraftPurchaseDisarmsByItself) {
    state().unlock_levels_group("1");
    give_coins(1000);
    open();
    press(craft("2")->buy_button());
    ASSERT_EQ(craft("2")->buy_button()->get_text(), ShopItem::CONFIRM_BUY);
    // Waits half a second beyond the armed time, so that the check does not fall on the very tick
    // of the timeout.
    seconds(ConfirmButton::ARMED_SECONDS + 0.5);
    EXPECT_EQ(craft("2")->buy_button()->get_text(), "Buy");
    press(craft("2")->buy_button());
    EXPECT_FALSE(state().does_he_owns_spaceship("2"));
    EXPECT_DOUBLE_EQ(state().get_balance(), 1000);
}

TEST_F(ShopPopup, ARewardedVideoGrantsACraftOnceWithoutWearingIt) {
    state().unlock_levels_group("1");
    open();
    // The video buttons stay disabled until an ad is loaded, so the test waits for one and then
    // gives the cards a frame to react.
    wait_for_video();
    frame();
    EXPECT_FALSE(craft("3")->buy_video_button()->is_disabled()) << "a loaded video enables it";
    press(craft("3")->buy_video_button());
    EXPECT_TRUE(network->is_showing(TestAdKind::RewardedVideo));
    watch_whole_video();
    EXPECT_TRUE(state().does_he_owns_spaceship("3"));
    EXPECT_EQ(state().get_spaceship_in_use_key(), "1") << "granted, not worn";
    EXPECT_EQ(craft("3")->get_state(), CraftState::Owned);

    // The new session starts from the save, so the two checks below show that the grant was
    // stored, and stored once.
    start();  // a restart of the game
    EXPECT_TRUE(state().does_he_owns_spaceship("3"));
    EXPECT_EQ(owned_count("3"), 1);
}

TEST_F(ShopPopup, AVideoClosedWithoutRewardOrClickGrantsNothing) {
    open();
    wait_for_video();
    frame();
    press(item("freez")->buy_video_button());
    // The ad callback is called directly instead of playing the video to its end, so neither a
    // reward nor a click comes before the close.
    ads->_on_rewarded_video_ad_closed();  // closed early, without reward or click
    seconds(1.0);
    EXPECT_DOUBLE_EQ(owned_qte("freez"), -1.0);
    EXPECT_TRUE(item("freez")->is_waiting_for_video()) << "it keeps listening";
}

TEST_F(ShopPopup, AClickOnTheVideoCountsAsTheRewardAndGrantsOnce) {
    state().unlock_levels_group("1");
    state().unlock_levels_group("2");
    open();
    wait_for_video();
    frame();
    press(craft("4")->buy_video_button());
    seconds(1.0);
    tap(network->get_learn_more_button_rect().center());  // leaves the app: counts as reward
    seconds(0.5);
    // The count is already 1 before the video has been watched to its end: the click alone granted
    // the craft.
    EXPECT_EQ(owned_count("4"), 1);
    watch_whole_video();  // the reward that follows grants nothing more
    EXPECT_EQ(owned_count("4"), 1);
    // The starting craft is kept and "4" is listed a single time; the comparison also fixes the
    // order.
    EXPECT_EQ(saved()["owned_spaceships"], (Json::array({"1", "4"})));
}

TEST_F(ShopPopup, OnlyOneShopOpensAndCloseOrBackRemovesIt) {
    ui->show_store_popup();
    ui->show_store_popup();
    frames(2);
    // Counts shops among the layer's children, because the stored popup names one shop at most and
    // would not reveal a second.
    int shops = 0;
    for (Node* n : ui->popups_layer()->get_children()) {
        shops += dynamic_cast<Shop*>(n) != nullptr;
    }
    EXPECT_EQ(shops, 1);
    seconds(0.5);
    // Both ways out are tried: the Close button first, then, after reopening, the back request,
    // which must also return true.
    tap_node(shop()->get_node_as<Control>("Content/PopupContainer/Close")->get_path());
    frames(2);
    EXPECT_EQ(shop(), nullptr);
    open();
    EXPECT_TRUE(ui->back_request());
    frames(2);
    EXPECT_EQ(shop(), nullptr);
}

TEST_F(ShopPopup, TheCraftWornInTheShopFliesTheNextLevel) {
    // Owning the craft beforehand lets its card offer Wear without going through a purchase.
    state().own_spaceship("5");
    open();
    press(craft("5")->get_node_as<Control>("Banner/Wear"));
    tap_node(shop()->get_node_as<Control>("Content/PopupContainer/Close")->get_path());
    frames(2);
    tap_node("/root/Main/Home/PlayBtn");
    frames(3);
    // The path starts from the scene that is running now, so the test does not depend on the name
    // of the level.
    auto* icon = tree->get_root()->get_node_as<Sprite>(
        NodePath(ui->current_scene.get()->get_path() + "/SpaceShip/Skin/SpaceShipIcon"));
    ASSERT_NE(icon, nullptr) << "a level with its spacecraft runs";
    ASSERT_NE(icon->get_texture(), nullptr);
    EXPECT_EQ(icon->get_texture()->get_name(), "Assets/Imgs/Player/ship_5.png");
}
