/*
 * Checks how a window is fitted to the design canvas, and how a win, an ad, a rate-us request or a
 * step between levels moves the game on. The fit is tested first as a plain function and then
 * through a live tree; the other tests drive a running game. They set the clock, progress and ad
 * state by hand, call Global, then step frames before looking at the popups and screens. Table
 * tests whose rows change progress build a new FlowGame per row. Some checks read the save as well
 * as the state in memory, to tell a stored change from one that would be lost.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "FlowFixture.h"
#include "engine/platform/HeadlessPlatform.h"

namespace kv::test {
namespace {

using GameFlow = FlowFixture;

// The expected sizes follow from taking the larger of 720/width and 1280/height as the scale, so
// neither side of the area drops below the 720x1280 canvas. For 1080x2340 that is max(0.667,
// 0.547), giving 720x1560; for 1536x2048 it is max(0.469, 0.625), giving 960x1280.
TEST(WindowFitting, DrawingAreaKeepsTheWholeDesignCanvasInView) {
    struct Case {
        PixelSize window;
        Vec2 size;
        // True just for the row whose area grows taller than 1280; extra width, as on the tablet
        // or in landscape, does not count.
        bool elongated;
    };
    const Case cases[] = {
        {{1080, 1920}, {720.0f, 1280.0f}, false},      // 9:16 phone
        {{1080, 2340}, {720.0f, 1560.0f}, true},       // taller phone: more height
        {{1536, 2048}, {960.0f, 1280.0f}, false},      // tablet: more width
        {{900, 900}, {1280.0f, 1280.0f}, false},       // square desktop window
        {{1920, 1080}, {2275.5557f, 1280.0f}, false},  // landscape
        {{360, 640}, {720.0f, 1280.0f}, false},
    };
    for (const Case& c : cases) {
        const Global::WindowFit fit = Global::fit_window(c.window);
        EXPECT_NEAR(fit.size.x, c.size.x, 0.01f) << c.window.width << "x" << c.window.height;
        EXPECT_NEAR(fit.size.y, c.size.y, 0.01f) << c.window.width << "x" << c.window.height;
        EXPECT_EQ(fit.is_device_elongated, c.elongated) << c.window.width;
        // Ties the scale to the size: it is design units per window pixel, so 0.625 times a height
        // of 2048 gives back 1280.
        EXPECT_NEAR(fit.scale_factor * c.window.height, fit.size.y, 0.01);
    }
}

// No frame is stepped between a resize and its check, so the refit has to happen within
// set_window_size. Going from wide to tall also shows that the 960 width is not carried over into
// the last fit.
TEST(GameFlowWindow, EveryWindowChangeRefitsTheDrawingArea) {
    FlowGame game({1080, 1920});
    HeadlessPlatform& platform = game.platform;
    SceneTree& tree = game.tree;
    Global* global = game.global;
    EXPECT_EQ(tree.get_design_size(), (Vec2{720.0f, 1280.0f}));
    platform.set_window_size({1536, 2048});
    EXPECT_EQ(tree.get_design_size(), (Vec2{960.0f, 1280.0f}));
    platform.set_window_size({1080, 2340});
    EXPECT_EQ(tree.get_design_size(), (Vec2{720.0f, 1560.0f}));
    EXPECT_TRUE(global->is_device_elongated);
}

TEST_F(GameFlow, StartUpStampsAFreshStateAndKeepsTheSpacecraftInUse) {
    // The test body steps no frame first, so the stamp must be there as soon as the game is built.
    // It gives the rate-us delay a starting point on a new state.
    EXPECT_EQ(state().get_last_time_rate_us_popup_shown(), 1'700'000'000.0);
    EXPECT_EQ(saved_state().get_last_time_rate_us_popup_shown(), 1'700'000'000.0)
        << "the stamp is saved at once";
    EXPECT_EQ(global->player_packed_scene, "Player/1");
    // Owning has to come first, because a spacecraft that is not owned cannot be put in use.
    state().own_spaceship("3");
    ASSERT_TRUE(state().use_spaceship("3"));
    EXPECT_EQ(global->player_packed_scene, "Player/3");
}

TEST_F(GameFlow, StartUpEmptiesTheScreenshotsFolderButKeepsHiddenEntries) {
    const std::filesystem::path shots = std::filesystem::path(dir) / "shots-run";
    std::filesystem::create_directories(shots);
    std::ofstream(shots / "kelvora1.png") << "x";
    std::ofstream(shots / ".keep") << "x";
    // A second tree lets the folder be filled and its path set before Global enters a tree.
    // Entering is what starts the clearing, so add_child must stay last.
    SceneTree other;
    SaveOptions options;
    options.data_dir = dir;
    auto g = std::make_unique<Global>(options);
    g->screenshots_path = shots.string();
    other.get_root()->add_child(std::move(g));
    EXPECT_FALSE(std::filesystem::exists(shots / "kelvora1.png"));
    EXPECT_TRUE(std::filesystem::exists(shots / ".keep"));
    // This is a different folder from shots-run, which the test made itself and which therefore
    // could not show that a missing one is created.
    EXPECT_TRUE(std::filesystem::is_directory(std::filesystem::path(dir) / "screenshots"))
        << "a missing folder is created";
}

// What one win shows and where it leaves the player, by case.
TEST_F(GameFlow, WinningMovesOnAsTheOutcomeTableSays) {
    struct Case {
        const char* name;
        std::string group, level;
        int stars_before;  // stars won elsewhere before this win
        std::vector<std::string> unlocked_before;
        const char* popup;   // popup shown at the win ("" for none)
        bool levels_window;  // level selection slides in instead
        std::string active_group, active_level;
        bool next_enabled;  // of the win popup, once it shows
    };
    const Case cases[] = {
        {"plain win", "0", "3", 0, {}, "", false, "0", "4", true},
        {"win unlocks group 1", "0", "3", 54, {}, "UnlockLevelsGroup", false, "0", "4", true},
        {"last level unlocks the next group",
         "0",
         "24",
         54,
         {},
         "UnlockLevelsGroup",
         false,
         "1",
         "0",
         true},
        {"last level, next group open", "0", "24", 0, {"1"}, "", false, "1", "0", true},
        {"last level, next group locked", "0", "24", 0, {}, "", true, "0", "24", true},
        {"last level of the game",
         "2",
         "24",
         0,
         {"1", "2"},
         "ThereIsNoMoreLevels",
         false,
         "2",
         "24",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A game per row, since stars and unlocked groups left by one row would change the outcome
        // of the next.
        FlowGame f;
        f.step();
        for (const auto& g : c.unlocked_before) {
            f.state().unlock_levels_group(g);
        }
        // Stars won on other levels: three per level, the rest on one more.
        int left = c.stars_before;
        // Walks the levels in order, 25 to a group, giving three stars each: 54 stars fill 18
        // levels. The level under test is skipped so that its win really adds a star, making 55,
        // the total at which these rows expect group 1 to open.
        for (int i = 0; left > 0; ++i) {
            const std::string g = std::to_string(i / 25), l = std::to_string(i % 25);
            if (g == c.group && l == c.level) {
                continue;
            }
            f.state().set_level_progress(g, l, std::min(left, 3));
            left -= std::min(left, 3);
        }
        ASSERT_EQ(f.state().get_total_stars_number(), c.stars_before);
        f.play(c.group, c.level);
        // No wins are left to wait for, enough time has passed and an ad is loaded, so a missing
        // interstitial can come only from the kind of win.
        f.global->left_levels_to_show_ad = 0;
        f.clock.advance_msec(120000);  // an interstitial would be due
        f.ads->_on_interstitial_loaded();
        f.global->win_active_level(1);
        f.step();

        EXPECT_EQ(f.state().get_level_stars(c.group, c.level), 1) << "progress kept";
        EXPECT_EQ(f.state().get_active_levels_group_key(), c.active_group);
        EXPECT_EQ(f.state().get_active_level(), c.active_level);
        EXPECT_EQ(f.saved_state().get_active_level(), c.active_level) << "saved";
        const bool any_popup = *c.popup != '\0';
        // The && binds before the ?:, so 0 is expected just for a popup starting with U, the group
        // unlock. Rows without a popup and the one for the end of the game expect 1.
        EXPECT_EQ(f.network->interstitials_shown, any_popup && c.popup[0] == 'U' ? 0 : 1)
            << "a group unlock never shows an interstitial";
        // Group 1 is still locked, so level selection opens focused on it while the active level
        // stays 0/24. Half a second is run so that a delayed win popup would be noticed too.
        if (c.levels_window) {
            auto* levels = dynamic_cast<Screen*>(f.scene());
            ASSERT_NE(levels, nullptr);
            EXPECT_EQ(levels->get_name(), "Levels");
            EXPECT_EQ(levels->levels_group_key_to_focus, "1");
            f.seconds(0.5);
            EXPECT_TRUE(f.popups_in<FakeWinPopup>(f.scene()).empty()) << "no win popup";
            continue;
        }
        std::vector<Popup*> shown = f.level_popups(any_popup ? c.popup : "WinPopup");
        ASSERT_EQ(shown.size(), 1u);
        if (any_popup) {
            EXPECT_TRUE(f.tree.is_paused());
            EXPECT_TRUE(f.level_popups("WinPopup").empty()) << "the win popup waits";
            // Taken before resuming, because the raw pointer in shown dangles once the popup is
            // freed, while the reference then reads as null.
            NodeRef<Popup> notice(shown[0]);
            shown[0]->resume.emit(true);
            f.step();
            EXPECT_EQ(notice.get(), nullptr) << "freed once the win popup is up";
        }
        std::vector<FakeWinPopup*> win = f.popups_in<FakeWinPopup>(f.scene()->find_child("UI"));
        ASSERT_EQ(win.size(), 1u);
        // The popup must name the level that was won, although the active level has already moved
        // on: 0/3 here while the state says 0/4.
        EXPECT_EQ(win[0]->winned_group, c.group);
        EXPECT_EQ(win[0]->winned_level, c.level);
        EXPECT_EQ(win[0]->next_level_btn_active, c.next_enabled);
        EXPECT_EQ(win[0]->shown_with_stars, 1);
    }
}

TEST_F(GameFlow, GoingToTheUnlockedGroupShowsNoWinPopup) {
    step();
    // Levels 1 to 18 get three stars each, 54 in all; 0/0 is left without any, so winning it
    // brings the 55th.
    for (int l = 0; l < 18; ++l) {
        state().set_level_progress("0", std::to_string(l + 1), 3);
    }
    play("0", "0");
    global->win_active_level(1);
    step();
    ASSERT_EQ(level_popups("UnlockLevelsGroup").size(), 1u);
    EXPECT_EQ(level_popups("UnlockLevelsGroup")[0]->group_key, "1");
    // The answer false leaves for the new group; true, as in the table test, stays and brings the
    // win popup.
    level_popups("UnlockLevelsGroup")[0]->resume.emit(false);
    step();
    EXPECT_TRUE(level_popups("WinPopup").empty());
}

TEST_F(GameFlow, InterstitialsWaitFortyFiveSecondsThenTwoWinsAndNinetySeconds) {
    step();
    // Sets the time outright and reports a loaded ad on each call, so a refusal must come from the
    // waiting time or the count of wins.
    auto offer = [&](std::uint64_t at_msec) {
        clock.set_ticks_msec(at_msec);
        ads->_on_interstitial_loaded();
        return global->try_to_show_interstisial();
    };
    EXPECT_FALSE(offer(45000)) << "not within the first 45 s";
    EXPECT_TRUE(offer(46000));
    EXPECT_EQ(global->left_levels_to_show_ad, 2);
    global->left_levels_to_show_ad -= 1;
    // By 200000 far more than 90 s have passed since the ad at 46000, so the one win still missing
    // is the reason for this refusal.
    EXPECT_FALSE(offer(200000)) << "one win after it";
    global->left_levels_to_show_ad -= 1;
    // The clock goes back to 136000 here. Both wins are now counted, and exactly 90 s is still too
    // early; one millisecond more is enough.
    EXPECT_FALSE(offer(46000 + 90000)) << "not within 90 s";
    EXPECT_TRUE(offer(46000 + 90001));
    EXPECT_EQ(network->interstitials_shown, 2);
}

TEST_F(GameFlow, RateUsComesOnlyAfterTwoHoursAndNeverAfterRate) {
    step();
    struct Case {
        double stamp_age;
        bool never;
        bool shows;
    };
    const Case cases[] = {{7200, false, false}, {7201, false, true}, {100000, true, false}};
    for (const Case& c : cases) {
        // The popup of the row before must be gone, with a frame to go in, or the check for an
        // empty layer would find it.
        ui->hide_rate_us_popup();
        step();
        const double now = static_cast<double>(clock.unix_time());
        // A stamp of -1 turns the request off for good, however long ago the last popup was.
        state().set_last_time_rate_us_popup_shown(c.never ? -1.0 : now - c.stamp_age);
        // The call reports whether the popup is due but does not show it yet; it appears at
        // win_celebrated. The limit is exclusive: 7200 s is refused, 7201 s is accepted.
        EXPECT_EQ(global->try_to_show_rate_us(), c.shows) << c.stamp_age;
        EXPECT_TRUE(popups_in(ui->popups_layer(), "RateUs").empty()) << "not over the coins";
        ui->win_celebrated();  // the win popup's coins have landed
        EXPECT_EQ(popups_in(ui->popups_layer(), "RateUs").size(), c.shows ? 1u : 0u);
        if (c.shows) {
            EXPECT_EQ(state().get_last_time_rate_us_popup_shown(), now);
        }
    }
}

TEST_F(GameFlow, PreviousAndNextLevelFollowGroupsAndProgress) {
    step();
    struct Case {
        std::string group, level;
        bool won, group1_open;
        bool previous, next;
        std::string next_group, next_level;  // where play_next_level goes
    };
    // Within a group, the next level is open if this one is won or the following group is
    // unlocked: 0/5 not won still leads to 0/6 once group 1 is open. Leaving 0/24 needs group 1
    // itself, as a win alone is not enough.
    const Case cases[] = {
        {"0", "0", false, false, false, false, "0", "0"},
        {"0", "5", false, false, true, false, "0", "5"},
        {"0", "5", true, false, true, true, "0", "6"},
        {"0", "5", false, true, true, true, "0", "6"},
        {"0", "24", true, false, true, false, "0", "24"},
        {"0", "24", false, true, true, true, "1", "0"},
    };
    for (const Case& c : cases) {
        FlowGame f;
        if (c.group1_open) {
            f.state().unlock_levels_group("1");
        }
        if (c.won) {
            f.state().set_level_progress(c.group, c.level, 2);
        }
        f.state().set_active_levels_group(c.group);
        f.state().set_active_level(c.level);
        EXPECT_EQ(f.global->is_there_previous_level(), c.previous) << c.group << "/" << c.level;
        EXPECT_EQ(f.global->is_there_next_level(), c.next) << c.group << "/" << c.level;
        // Called even where there is no next level; it must then leave the active group and level
        // as they were.
        f.global->play_next_level();
        EXPECT_EQ(f.state().get_active_levels_group_key(), c.next_group) << c.level;
        EXPECT_EQ(f.state().get_active_level(), c.next_level) << c.level;
    }
    // Going back across a group border lands on the last level of the group before, from 1/0 to
    // 0/24.
    FlowGame f;
    f.state().unlock_levels_group("1");
    f.state().set_active_levels_group("1");
    f.state().set_active_level("0");
    f.global->play_previous_level();
    EXPECT_EQ(f.state().get_active_levels_group_key(), "0");
    EXPECT_EQ(f.state().get_active_level(), "24");
}

}  // namespace
}  // namespace kv::test
