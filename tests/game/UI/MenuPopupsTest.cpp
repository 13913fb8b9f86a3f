/*
 * Opens the settings, rate-us and ship-suggestion popups in a running headless game, taps their
 * buttons and checks what follows in the game state, the save file and the node tree. The three
 * fixtures add to MenuFixture a way to reach one popup and give null when it is gone, which is how
 * the tests see it close. Taps are handled as frames run, so a check comes after the frames its
 * effect needs. Game time comes from the fake clock, so pauses of hours pass at once.
 */
#include <gtest/gtest.h>

#include "MenuFixture.h"
#include "engine/audio/AudioStreamPlayer.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/scene/AnimationPlayer.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextureButton.h"
#include "game/Levels/Level.h"
#include "game/UI/BuyShipSuggestion.h"
#include "game/UI/RateUs.h"
#include "game/UI/Settings.h"

using namespace kv;
using namespace kv::test;

namespace {

struct SettingsPopup : MenuFixture {
    Settings* open() {
        ui->show_settings_popup();
        // 0.5 s is 30 frames of 1/60 s, run before the popup is read or tapped.
        seconds(0.5);
        return settings();
    }
    // Looks the popup up anew on each call, so a test sees null after a close instead of holding a
    // stale pointer.
    Settings* settings() const { return dynamic_cast<Settings*>(ui->setting_popup.get()); }
    AudioStreamPlayer* player(const char* name) const {
        return ui->get_node_as<AudioStreamPlayer>(name);
    }
    void press(TextureButton* b) { tap(b->get_global_rect().center()); }
    /// Presses and releases at once, without running a frame: the sound players
    /// are read before the sound device (which plays in real time) can end them.
    void press_now(TextureButton* b) {
        // Both events are built before the first is dispatched, so the release lands on the same
        // point even if the press changes the button's rectangle.
        for (InputEvent e : {InputEvent::touch_press(b->get_global_rect().center()),
                             InputEvent::touch_release(b->get_global_rect().center())}) {
            tree->dispatch_input(e);
        }
    }
};

}  // namespace

TEST_F(SettingsPopup, EachToggleIsSavedAtOnceAndShownAgainAfterARestart) {
    struct Case {
        bool switch_sounds, switch_vibration;
        bool sounds, vibration;
    };
    // Both switches start on, so a tapped one must end off. The last row taps nothing: it shows
    // that opening the popup alone changes neither value.
    const Case cases[] = {
        {true, false, false, true},
        {false, true, true, false},
        {true, true, false, false},
        {false, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "sounds " << c.sounds << " vibration " << c.vibration);
        // The rows share one data folder, so the values left by the row before are overwritten
        // first. Without this the second row would start with sounds off.
        state().set_sounds(true);
        state().set_vibration(true);
        state().save_game_state();
        open();
        if (c.switch_sounds) {
            press(settings()->sounds_button());
        }
        if (c.switch_vibration) {
            press(settings()->vibration_button());
        }
        // saved() reads the file through a separate GameState. Nothing here saves after the taps,
        // so the values match only if the toggle wrote them itself.
        EXPECT_EQ(saved()["sounds"], c.sounds);
        EXPECT_EQ(saved()["vibration"], c.vibration);
        // Replaces the whole tree, and with it global and ui, so state() now answers from what was
        // loaded from disk and the popup has to be opened again.
        start();
        EXPECT_EQ(state().get_sounds(), c.sounds);
        EXPECT_EQ(state().get_vibration(), c.vibration);
        open();
        EXPECT_EQ(settings()->sounds_button()->is_pressed(), !c.sounds) << "pressed means off";
        EXPECT_EQ(settings()->vibration_button()->is_pressed(), !c.vibration);
        ui->hide_settings();
        frame();
    }
}

TEST_F(SettingsPopup, SwitchingSoundsOffClicksAndSilencesWhatPlaysOnIsSilent) {
    open();
    ui->play_win_sound();
    ASSERT_TRUE(player("WinLevel")->is_playing());
    // No frame runs between this press and the checks below, so the click sound cannot have ended
    // by itself.
    press_now(settings()->sounds_button());
    EXPECT_FALSE(state().get_sounds());
    EXPECT_FALSE(player("WinLevel")->is_playing()) << "a playing sound stops when sounds go off";
    EXPECT_TRUE(player("ButtonClick")->is_playing()) << "switching off is heard";
    // Stopped by hand, so that a click found playing at the end could only come from switching
    // sounds on.
    player("ButtonClick")->stop();
    ui->play_win_sound();
    EXPECT_FALSE(player("WinLevel")->is_playing());
    press_now(settings()->sounds_button());
    EXPECT_TRUE(state().get_sounds());
    EXPECT_FALSE(player("ButtonClick")->is_playing()) << "switching on is silent";
}

TEST_F(SettingsPopup, BackgroundOrBackRequestCloses) {
    open();
    tap({20.0f, 20.0f});  // beside the panel
    frames(2);
    EXPECT_EQ(settings(), nullptr);
    open();
    EXPECT_TRUE(ui->back_request());
    frames(2);
    EXPECT_EQ(settings(), nullptr);
    // Goes through the button on the home screen, not show_settings_popup(), so the button's
    // connection is tested too.
    tap_node("/root/Main/Home/Menu/SettingsBtn");
    frames(30);
    EXPECT_NE(settings(), nullptr) << "the home screen's settings button opens it";
}

namespace {

struct RateUsPopup : MenuFixture {
    void SetUp() override {
        // Installed before the game starts, so that the game runs with this platform from its
        // first frame.
        Platform::install(&platform);
        MenuFixture::SetUp();
    }
    // The platform member is destroyed before the base destructor frees the tree, so it is
    // uninstalled here while it still exists.
    void TearDown() override { Platform::install(nullptr); }
    RateUs* open() {
        ui->show_rate_us_popup();
        seconds(0.6);
        return dynamic_cast<RateUs*>(ui->rate_us_popup.get());
    }
    HeadlessPlatform platform;
};

}  // namespace

TEST_F(RateUsPopup, RateOpensTheStorePageAndEndsThePopupsForGood) {
    RateUs* popup = open();
    ASSERT_NE(popup, nullptr);
    tree->set_paused(true);  // the second before it closes counts while paused
    tap(popup->rate_button()->get_global_rect().center());
    ASSERT_EQ(platform.opened_links.size(), 1u);
    EXPECT_EQ(platform.opened_links[0], build::STORE_PAGE_URL);
    // -1 takes the place of a time stamp and means that the popup is not to come back, as the last
    // check confirms.
    EXPECT_EQ(saved()["last_time_rate_us_popup_shown"], -1);
    // The two waits bracket the delay of one second: still open after 0.5 s, gone after 1.2 s.
    seconds(0.5);
    EXPECT_NE(ui->rate_us_popup.get(), nullptr);
    seconds(0.7);
    EXPECT_EQ(ui->rate_us_popup.get(), nullptr);
    tree->set_paused(false);
    // 100,000 s, far beyond the 7200 s pause that the next test measures, so the refusal cannot be
    // due to the pause.
    clock.advance_msec(100'000'000);
    EXPECT_FALSE(global->try_to_show_rate_us());
}

TEST_F(RateUsPopup, LaterStampsTheTimeAndThePopupMayComeAgain) {
    RateUs* popup = open();
    ASSERT_NE(popup, nullptr);
    // Moves the clock a minute past the opening, so the saved stamp must come from the tap and not
    // from when the popup was shown.
    clock.advance_msec(60'000);
    const double now = static_cast<double>(clock.unix_time());
    tap(popup->later_button()->get_global_rect().center());
    frames(2);
    EXPECT_EQ(ui->rate_us_popup.get(), nullptr);
    EXPECT_DOUBLE_EQ(saved()["last_time_rate_us_popup_shown"].get<double>(), now);
    EXPECT_TRUE(platform.opened_links.empty());
    clock.advance_msec(7'200'000);
    EXPECT_FALSE(global->try_to_show_rate_us()) << "7200 s is not more than the pause";
    // The limit is strict: 7200 s is refused, and one second more is enough.
    clock.advance_msec(1'000);
    EXPECT_TRUE(global->try_to_show_rate_us());
}

namespace {

struct Suggestion : MenuFixture {
    Level* level() const { return dynamic_cast<Level*>(ui->current_scene.get()); }
    // Null has two meanings here, no level running or no such node in it, so a test that expects
    // null for an owned craft checks level() first.
    BuyShipSuggestion* suggestion() const {
        Level* l = level();
        return l ? l->get_node_as<BuyShipSuggestion>("UI/BuyShipSuggestion") : nullptr;
    }
};

}  // namespace

TEST_F(Suggestion, AWatchedVideoLeavesTheCraftOwnedWornSavedAndRestartsTheLevel) {
    run_suggesting_level();
    ASSERT_NE(suggestion(), nullptr);
    EXPECT_TRUE(suggestion()->buy_ship_button()->is_disabled()) << "no video yet";
    wait_for_video();
    frame();
    ASSERT_TRUE(suggestion()->is_visible());
    EXPECT_FALSE(suggestion()->buy_ship_button()->is_disabled());
    EXPECT_EQ(suggestion()->animation_player()->get_current_animation(), "idle");
    // Kept for comparison alone; the level it points to may be freed by the restart, so it must
    // not be dereferenced later.
    const Level* before = level();
    tap(suggestion()->buy_ship_button()->get_global_rect().center());
    ASSERT_TRUE(network->is_showing(TestAdKind::RewardedVideo));
    // 390 frames let the simulated video play to its end and pay the reward; the three after them
    // give the level time to restart.
    seconds(6.5);
    frames(3);
    EXPECT_TRUE(state().does_he_owns_spaceship("2"));
    EXPECT_EQ(state().get_spaceship_in_use_key(), "2");
    const Json on_disk = saved();
    EXPECT_EQ(on_disk["spaceship_in_use"], "2");
    ASSERT_NE(level(), nullptr);
    EXPECT_NE(level(), before) << "the level started again";
    EXPECT_EQ(global->player_packed_scene, "Player/2") << "with the new craft";
    EXPECT_EQ(suggestion(), nullptr) << "an owned craft is not suggested";
}

TEST_F(Suggestion, AVideoClosedWithoutRewardGrantsNothingAndItKeepsListening) {
    run_suggesting_level();
    wait_for_video();
    frame();
    tap(suggestion()->buy_ship_button()->get_global_rect().center());
    // Calls the handler directly to report a close that no reward came before, instead of letting
    // the simulated video run out.
    ads->_on_rewarded_video_ad_closed();
    seconds(1.0);
    EXPECT_FALSE(state().does_he_owns_spaceship("2"));
    ads->_on_rewarded("coins", 1);  // a late reward still reaches it
    seconds(0.5);
    EXPECT_TRUE(state().does_he_owns_spaceship("2"));
}

TEST_F(Suggestion, NoSuggestionForAnOwnedCraftOrAKeyTheCatalogLacks) {
    state().own_spaceship("2");
    run_suggesting_level();
    EXPECT_EQ(suggestion(), nullptr);
    // Created without a level or a spaceship key. It is then searched for by name, because the raw
    // pointer dangles once the node has freed itself.
    auto bare = std::make_unique<BuyShipSuggestion>();
    BuyShipSuggestion* orphan = tree->get_root()->add_child(std::move(bare));
    frames(2);
    (void)orphan;
    EXPECT_EQ(tree->get_root()->find_child("BuyShipSuggestion"), nullptr)
        << "without a key it frees itself";
}
