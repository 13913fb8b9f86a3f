// Coins: what a win and an unlocked group pay, and how the coins fly into the badge.
#include <gtest/gtest.h>

#include "LevelGame.h"
#include "engine/ui/Label.h"
#include "engine/ui/TextureButton.h"
#include "game/UI/Balance.h"
#include "game/UI/CoinsPath.h"
#include "game/UI/UnlockLevelsGroup.h"
#include "game/UI/WinPopup/WinPopup.h"

namespace kv::test {
namespace {

// Shows the popup straight through the UI handler. Unlike win(), it skips win_active_level(), so a
// test that needs what the win flow changes must set it by hand. Returns null if no popup
// appeared.
WinPopup* show_win(LevelGame& game, std::int64_t stars, bool next = true) {
    game.play("0", "0");
    game.ui->show_win_popup(stars, "0", "0", next);
    game.step();
    std::vector<WinPopup*> shown = game.popups_in<WinPopup>(game.at("UI"));
    return shown.empty() ? nullptr : shown.front();
}

/// A win of level 0/0 as the level reports it: the flow pays and saves, then shows the popup.
WinPopup* win(LevelGame& game, int stars) {
    game.play("0", "0");
    game.global->win_active_level(stars);
    game.step();
    std::vector<WinPopup*> shown = game.popups_in<WinPopup>(game.at("UI"));
    return shown.empty() ? nullptr : shown.front();
}

// Passes a null popup on as null, so a lookup after a failed win does not crash here.
Balance* badge_of(Node* popup, const std::string& path) {
    return popup ? popup->get_node_as<Balance>(path) : nullptr;
}

TEST(WinPopupCoins, StarsPayFiveTenAndFifteenAndOnlyEarnedStarsTurnGolden) {
    struct Case {
        std::int64_t stars;
        double paid;
    };
    // The pay for the stars adds up: 5 for one, 5 + 10 = 15 for two, 5 + 10 + 15 = 30 for three.
    // Each case has its own game, so no stars or coins carry over.
    for (const Case c : {Case{1, 5.0}, Case{2, 15.0}, Case{3, 30.0}}) {
        LevelGame game;
        game.state().add_to_balance(100.0);
        WinPopup* popup = win(game, static_cast<int>(c.stars));
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->earned_balance, c.paid) << c.stars;
        // Read one step after the win, long before the coins have flown, so the payment does not
        // depend on the animation.
        GameState saved = game.saved_state();
        EXPECT_EQ(saved.get_balance(), 100.0 + c.paid) << "saved before it shows";
        EXPECT_EQ(saved.get_level_stars("0", "0"), c.stars) << "in the same save";
        Balance* badge = badge_of(popup, "Content/PopUp/Balance");
        EXPECT_EQ(badge->get_shown_text(), "100") << "the badge counts up from the old balance";
        game.seconds(4.0);
        EXPECT_EQ(badge->get_shown_text(), std::to_string(100 + static_cast<int>(c.paid)));
        for (int i = 0; i < 3; ++i) {
            // Stars count from 0: with two earned, stars 0 and 1 are golden and star 2 is not.
            EXPECT_EQ(popup->is_star_golden(i), i < c.stars) << c.stars << " stars, star " << i;
        }
    }
}

TEST(WinPopupCoins, ARewardedVideoDoublesTheCoinsOnceEvenWhenClickedToo) {
    LevelGame game;
    // Reported as loaded before the win, so the popup finds the video there when it opens.
    game.ads->_on_rewarded_video_ad_loaded();
    WinPopup* popup = win(game, 2);
    ASSERT_NE(popup, nullptr);
    auto* ad = popup->get_node_as<TextureButton>("Content/PopUp/PopUpDialog/Ad");
    ASSERT_FALSE(ad->is_disabled()) << "a loaded video offers the doubling";
    game.seconds(1.0);
    game.tap(ad);
    // The click and the reward both arrive for the same video, and together they may pay just one
    // more time.
    game.ads->video_clicked.emit();
    game.ads->rewarded.emit("coins", 1);
    EXPECT_EQ(game.saved_state().get_balance(), 30.0) << "15 paid, then 15 again, once";
    EXPECT_TRUE(ad->is_disabled());
    game.ads->_on_rewarded_video_ad_closed();  // the player is back: the coins fly
    game.seconds(4.0);
    EXPECT_EQ(badge_of(popup, "Content/PopUp/Balance")->get_shown_text(), "30");
}

// The doubling as the player sees it: the "x2" mark sits clear of the camera, and greyed
// when no video is loaded; after the video the label says what was paid in all, and the
// second coins fly once the video has left the screen (the reward comes as it ends).
TEST(WinPopupCoins, TheDoublingShowsItsMarkItsTotalAndItsCoinsAfterTheVideo) {
    {
        // No video is reported as loaded in this game. The block ends it before the second game
        // starts.
        LevelGame game;
        WinPopup* popup = win(game, 1);
        ASSERT_NE(popup, nullptr);
        auto* ad = popup->get_node_as<TextureButton>("Content/PopUp/PopUpDialog/Ad");
        auto* x2 = popup->get_node_as<Label>("Content/PopUp/PopUpDialog/Ad/x2");
        ASSERT_TRUE(ad && x2);
        EXPECT_TRUE(ad->is_disabled());
        EXPECT_TRUE(x2->is_visible_in_tree()) << "a greyed camera still says what it does";
        EXPECT_LT(x2->get_modulate().r, 0.9f);
        // Clear of the camera: the middle half of the button.
        const Rect2 button = ad->get_global_rect();
        // A quarter in from each side: on a button 100 wide the camera takes 25 to 75.
        const Rect2 camera{button.position + button.size * 0.25f, button.size * 0.5f};
        EXPECT_FALSE(x2->get_global_rect().intersects(camera));
    }
    LevelGame game;
    game.ads->_on_rewarded_video_ad_loaded();
    WinPopup* popup = win(game, 1);
    ASSERT_NE(popup, nullptr);
    auto* ad = popup->get_node_as<TextureButton>("Content/PopUp/PopUpDialog/Ad");
    EXPECT_EQ(popup->get_node_as<Label>("Content/PopUp/PopUpDialog/Ad/x2")->get_modulate(),
              colors::WHITE);
    Balance* badge = badge_of(popup, "Content/PopUp/Balance");
    game.seconds(3.0);
    // The first coins must have landed already; otherwise a badge still at 5 further down would
    // prove nothing about the second ones.
    ASSERT_EQ(badge->get_shown_text(), "5");
    game.tap(ad);
    game.ads->rewarded.emit("coins", 1);
    // The save already holds 10 while the badge stays at 5: the payment comes with the reward, the
    // flight with the close.
    EXPECT_EQ(game.saved_state().get_balance(), 10.0);
    EXPECT_EQ(popup->get_node_as<Label>("Content/PopUp/PopUpDialog/Earned")->get_text(), "+10");
    game.seconds(2.0);
    EXPECT_EQ(badge->get_shown_text(), "5") << "no coins fly behind the video";
    game.ads->_on_rewarded_video_ad_closed();
    // Ten frames catch coins still on their way; the three seconds below let them land.
    game.step(10);
    EXPECT_GT(popup->get_node_as<CoinsPath>("Content/PopUp/PopUpDialog/DoubleCoinsPath")
                  ->coins_in_flight(),
              0);
    game.seconds(3.0);
    EXPECT_EQ(badge->get_shown_text(), "10");
}

// Rate-us waits for the win's coins: it never opens over them while they fly.
TEST(WinPopupCoins, RateUsOpensOnceTheWinsCoinsHaveLanded) {
    LevelGame game;
    // A stamp this old puts the pause far in the past, so the popup is due and the flying coins
    // are what holds it back.
    game.state().set_last_time_rate_us_popup_shown(1.0);
    WinPopup* popup = win(game, 3);
    ASSERT_NE(popup, nullptr);
    Balance* badge = badge_of(popup, "Content/PopUp/Balance");
    bool seen_flying = false;
    // Stops when the badge shows the full 30, or after 360 frames (6 s), so a badge that gets
    // stuck cannot hang the test.
    for (int i = 0; i < 6 * 60 && badge->get_shown_text() != "30"; ++i) {
        EXPECT_EQ(game.ui->rate_us_popup.get(), nullptr) << "at " << badge->get_shown_text();
        seen_flying = true;
        game.step();
    }
    // Guards against an empty pass: had the badge shown 30 from the start, the loop would have
    // checked nothing.
    EXPECT_TRUE(seen_flying);
    game.step(2);
    EXPECT_NE(game.ui->rate_us_popup.get(), nullptr) << "once the coins are in";
}

TEST(WinPopupCoins, WithoutAVideoOrANextLevelThoseButtonsStayOff) {
    LevelGame game;
    WinPopup* popup = show_win(game, 3, false);
    ASSERT_NE(popup, nullptr);
    auto* next = popup->get_node_as<TextureButton>("Content/PopUp/PopUpDialog/NextLevel");
    EXPECT_TRUE(next->is_disabled());
    EXPECT_TRUE(popup->get_node_as<TextureButton>("Content/PopUp/PopUpDialog/Ad")->is_disabled());
    // Remembered so that the tap on the disabled button can be shown to leave the same level
    // running.
    Level* level = game.level();
    game.seconds(1.0);
    game.tap(next);
    game.step(3);
    EXPECT_EQ(game.level(), level);
}

TEST(WinPopupCoins, RestartPlaysTheWonLevelAgainThoughTheWinMovedOn) {
    LevelGame game;
    WinPopup* popup = show_win(game, 3);
    // show_win() leaves the active level alone, so it is moved on by hand. Restart must then set
    // it back to "0", which the save is checked for.
    game.state().set_active_level("1");  // what the win did
    Level* won = game.level();
    game.seconds(1.0);
    game.tap(popup->get_node_as<Control>("Content/PopUp/PopUpDialog/Restart"));
    game.step(3);
    EXPECT_NE(game.level(), won);
    EXPECT_EQ(game.saved_state().get_active_level(), "0");
}

TEST(CoinsPath, ReleasesACoinEveryThirdTickAndEachAddsItsStepOnArrival) {
    SceneTree tree;
    auto* badge = tree.get_root()->make_child<Balance>("Balance");
    auto path = std::make_unique<CoinsPath>("Path");
    // The path is relative to the CoinsPath node itself: up to the root, then down to its sibling,
    // the badge.
    path->target_balance_path = NodePath("../Balance");
    Curve2D curve;
    curve.add_point({0.0f, 0.0f});
    curve.add_point({100.0f, 0.0f});
    path->set_curve(curve);
    CoinsPath* coins = tree.get_root()->add_child(std::move(path));
    // nbr counts the coins still to be released and falls as they leave, so a drop during a step
    // marks a release on that tick.
    coins->nbr = 5;
    coins->play_animation();
    std::vector<int> released_on;
    for (int tick = 1; tick <= 20; ++tick) {
        const std::int64_t before = coins->nbr;
        tree.step(1.0 / 60.0);
        if (coins->nbr < before) {
            released_on.push_back(tick);
        }
    }
    // Tick 1 + 3k for k from 0 to 4.
    EXPECT_EQ(released_on, (std::vector<int>{1, 4, 7, 10, 13}));
    // 5 path lengths per second is 1 / 0.2, so a coin flies for about 12 ticks.
    EXPECT_EQ(coins->velocity, 5.0) << "10 coins at the start: a path length in 0.2 s";
    // On tick 20 the coin released on tick 13 is still flying, so one long step and 30 short ones
    // bring the rest in. Five coins that add 1 each then make 5.
    tree.step(1.0);
    for (int i = 0; i < 30; ++i) {
        tree.step(1.0 / 60.0);
    }
    EXPECT_EQ(badge->intern_balance_counter, 5.0);
    EXPECT_EQ(coins->coins_in_flight(), 0);
}

TEST(Balance, FrameGrowsToTheLeftWithTheNumber) {
    Balance badge;
    // One digit takes 103, and each further digit adds 46: 1234 gives 103 + 3 * 46 = 241.
    const std::pair<double, float> cases[] = {
        {7, 103.0f}, {99, 149.0f}, {100, 195.0f}, {1234, 241.0f}};
    for (const auto& [shown, width] : cases) {
        badge.update_balance(shown);
        EXPECT_EQ(badge.get_frame_width(), width) << shown;
        // The left edge moves out by the width less 5, so at 100 it is at -190 and the right side
        // stays in place.
        EXPECT_EQ(badge.get_node_as<Control>("CoinRect")->get_position().x, -(width - 5.0f));
    }
    // The fraction is cut off, not rounded: 12.9 shows as 12.
    badge.update_balance(12.9);
    EXPECT_EQ(badge.get_shown_text(), "12");
}

TEST(UnlockLevelsGroup, TheWinPaysThePrizeInItsSaveAndTheCoinsFlyInTwenties) {
    struct Case {
        const char* group;
        double prize;
        std::int64_t coins;
    };
    // One coin stands for 20: 500 / 20 = 25 and 1000 / 20 = 50.
    for (const Case c : {Case{"1", 500.0, 25}, Case{"2", 1000.0, 50}}) {
        LevelGame game;
        // Three stars on 0/0..0/18 reach group 1's 55; all of group 0 and 0..14 of group 1
        // reach group 2's 120. The win of 0/19 (one star, 5 coins) finds the group locked.
        const bool second = std::string(c.group) == "2";
        // 19 levels of three stars give 57, enough for the 55; 25 and 15 levels give 75 + 45,
        // exactly the 120.
        for (int i = 0; i < (second ? 25 : 19); ++i) {
            game.state().set_level_progress("0", std::to_string(i), 3);
        }
        for (int i = 0; second && i < 15; ++i) {
            game.state().set_level_progress("1", std::to_string(i), 3);
        }
        if (second) {
            // With group 1 already open, the win unlocks group 2 alone, so a single popup is
            // expected.
            game.state().unlock_levels_group("1");
        }
        game.state().add_to_balance(40.0);
        game.play("0", "19");
        game.global->win_active_level(1);
        game.step();
        const std::vector<UnlockLevelsGroup*> shown =
            game.popups_in<UnlockLevelsGroup>(game.at("UI"));
        ASSERT_EQ(shown.size(), 1u) << c.group;
        UnlockLevelsGroup* popup = shown.front();
        GameState saved = game.saved_state();
        EXPECT_EQ(saved.get_balance(), 45.0 + c.prize) << c.group;
        EXPECT_EQ(saved.get_unlocked_levels_group().back(), c.group) << "in the same save";
        auto* money = popup->get_node_as<CoinsPath>("Content/MoneyAnim");
        EXPECT_EQ(money->nbr, c.coins) << c.group;
        Balance* badge = badge_of(popup, "Content/Balance");
        // 40 at the start plus 5 for the star. The badge begins with the win's own pay included
        // and counts up just the prize.
        EXPECT_EQ(badge->get_shown_text(), "45");
        // At one coin every third tick the last of 50 leaves on tick 148, about 2.5 s in, so 5 s
        // leaves time for it to land.
        game.seconds(5.0);
        EXPECT_EQ(badge->get_shown_text(), std::to_string(45 + static_cast<int>(c.prize)));
        // Stays false if the signal does not come or carries false, so the check needs Close to
        // emit resume with true.
        bool resumed = false;
        popup->resume.connect([&](bool into_level) { resumed = into_level; });
        game.tap(popup->get_node_as<Control>("Content/Dialog/Close"));
        EXPECT_TRUE(resumed) << c.group;
    }
}

}  // namespace
}  // namespace kv::test
