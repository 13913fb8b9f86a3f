/*
 * Checks how the UI handler switches between home, levels and level selection, and how popups,
 * sounds and the back event behave around a switch. A new screen is current as soon as it is asked
 * for, but enters the tree on a later frame, while the old one is freed after the call; the tests
 * therefore look at scene() and at the tree separately and count frames with step(). Popups of a
 * level live and go with it, whereas those on the popups layer outlast a switch. The game starts
 * with home already current.
 */
#include <gtest/gtest.h>

#include "FlowFixture.h"
#include "engine/audio/AudioStreamPlayer.h"
#include "engine/input/InputEvent.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/scene/CanvasLayer.h"
#include "engine/scene/Tween.h"
#include "game/UI/Home.h"

namespace kv::test {
namespace {

using ScreenManager = FlowFixture;

TEST_F(ScreenManager, HomeArrivesAtTheEndOfTheFirstFrameAndLandsOneFrameLater) {
    auto* home = dynamic_cast<Home*>(scene());
    ASSERT_NE(home, nullptr);
    // scene() returns home before it has a parent, so being the current screen does not mean being
    // in the tree.
    EXPECT_FALSE(home->is_inside_tree());
    step();
    EXPECT_EQ(home->get_parent(), ui->main());
    EXPECT_EQ(home->get_animation(), "");
    step();
    EXPECT_EQ(home->get_animation(), "land");
    seconds(1.5);
    EXPECT_EQ(home->get_animation(), "idle");
}

TEST_F(ScreenManager, PlayPressedTwiceQuicklyStartsTheActiveLevelOnce) {
    int built = 0;
    // Puts a counting template in place of the one for level 0/2, so a second start would show as
    // a count of 2.
    Templates::add("Levels/0/2", [&built, f = tiny_level()] {
        ++built;
        return f();
    });
    state().set_active_level("2");
    step(2);
    auto* play = scene()->get_node_as<Control>("PlayBtn");
    ASSERT_NE(play, nullptr);
    const Rect2 r = play->get_global_rect();
    // The middle of the button in global coordinates, which holds because home has been in the
    // tree since the first of the two frames above.
    const Vec2 at = r.position + r.size / 2.0f;
    // Both taps land before the home screen goes at the end of the frame.
    for (int i = 0; i < 2; ++i) {
        tree.push_input(InputEvent::touch_press(at, 0));
        tree.push_input(InputEvent::touch_release(at, 0));
    }
    step(3);
    EXPECT_EQ(built, 1);
    EXPECT_NE(dynamic_cast<Level*>(scene()), nullptr);
    EXPECT_TRUE(scene()->is_inside_tree());
}

TEST_F(ScreenManager, RunningALevelLeavesOneEmptyFrameThenUnpauses) {
    step();
    NodeRef<Node> home(scene());
    // Paused by hand to show that running a level clears the pause even when no popup caused it.
    tree.set_paused(true);
    global->play_active_level();
    Node* level = scene();
    ASSERT_NE(dynamic_cast<Level*>(level), nullptr);
    step();
    EXPECT_EQ(home.get(), nullptr) << "the old screen goes at the end of the frame";
    EXPECT_FALSE(level->is_inside_tree()) << "one frame without a level";
    step();
    EXPECT_EQ(level->get_parent(), ui->main());
    EXPECT_FALSE(tree.is_paused());
}

TEST_F(ScreenManager, ALevelThatCannotBeBuiltLeavesTheScreenAsItWas) {
    step();
    Node* home = scene();
    // Two ways to fail: a path that names no playable level, and a factory that returns null. The
    // second call must also report the failure to its caller.
    ui->load_run_level("Levels/9/9");
    EXPECT_FALSE(ui->run_level_scene([] { return std::unique_ptr<Level>(); }));
    step(3);
    EXPECT_EQ(scene(), home);
    EXPECT_TRUE(home->is_inside_tree());
    // A replay whose template stopped building keeps the level that runs.
    Level* level = play("0", "0");
    ASSERT_NE(level, nullptr);
    // A replay builds from current_packed_level, so swapping the factory makes just the rebuild
    // fail while the level already running is untouched.
    ui->current_packed_level = [] { return std::unique_ptr<Level>(); };
    ui->replay_current_level();
    step(3);
    EXPECT_EQ(scene(), level);
    EXPECT_TRUE(level->is_inside_tree());
}

TEST_F(ScreenManager, ReplaysRebuildFromTheSameTemplateEachTime) {
    step();
    int built = 0;
    Level::Factory counting = [&built, f = tiny_level()] {
        ++built;
        return f();
    };
    ASSERT_TRUE(ui->run_level_scene(counting));
    step(2);
    NodeRef<Node> first(scene());
    for (int i = 0; i < 2; ++i) {
        ui->replay_current_level();
        step(2);
    }
    // One run and two replays: each replay builds anew from the stored factory instead of
    // resetting the running level.
    EXPECT_EQ(built, 3);
    EXPECT_EQ(first.get(), nullptr);
    EXPECT_NE(dynamic_cast<Level*>(scene()), nullptr);
    // A replaced level that stayed in the tree would raise this count.
    EXPECT_EQ(ui->main()->get_child_count(), 2) << "PopupsLayer and one level";
}

TEST_F(ScreenManager, LevelSelectionSlidesInFromTheRightAndTheOldScreenGoesAt036s) {
    step(2);
    Node* home_node = scene();
    auto* home = dynamic_cast<Control*>(home_node);
    // Home is freed during the slide, so its end is watched through the reference; the raw pointer
    // may be used only before that.
    NodeRef<Node> home_ref(home_node);
    state().set_active_levels_group("0");
    ui->run_levels_window();
    auto* levels = dynamic_cast<Screen*>(scene());
    ASSERT_NE(levels, nullptr);
    EXPECT_EQ(levels->levels_group_key_to_focus, "0") << "no key: the active group";
    step();
    EXPECT_NEAR(levels->get_position().x, 720.0f, 1.0f);
    // The times add up: 0.15 s is in the middle of the slide, 0.32 s finds it finished with home
    // still alive, and 0.38 s is past the 0.36 s at which home is freed.
    seconds(0.15);
    EXPECT_GT(levels->get_position().x, 0.0f);
    EXPECT_LT(levels->get_position().x, 720.0f);
    EXPECT_LT(home->get_position().x, 0.0f) << "home leaves to the left";
    seconds(0.17);
    EXPECT_FLOAT_EQ(levels->get_position().x, 0.0f);
    EXPECT_NE(home_ref.get(), nullptr) << "still there before 0.36 s";
    seconds(0.06);
    EXPECT_EQ(home_ref.get(), nullptr);
    // Back home with the slide the other way; the landing is not played again.
    ui->back_to_home();
    // A new Home, as the first one is gone by now. It starts at -720, one design width to the
    // left, so the slide mirrors the way out.
    auto* again = dynamic_cast<Home*>(scene());
    step();
    EXPECT_NEAR(again->get_position().x, -720.0f, 1.0f);
    seconds(0.4);
    EXPECT_FLOAT_EQ(again->get_position().x, 0.0f);
    EXPECT_NE(again->get_animation(), "land");
}

TEST_F(ScreenManager, LevelPopupsGoWithTheLevelAndLayerPopupsStay) {
    play("0", "0");
    ui->show_pause_popup();
    ui->show_pause_popup();
    ui->show_settings_popup();
    step();
    EXPECT_EQ(level_popups("PausePopup").size(), 1u) << "showing it twice leaves one";
    EXPECT_TRUE(tree.is_paused()) << "the pause popup pauses";
    ASSERT_EQ(popups_in(ui->popups_layer(), "Settings").size(), 1u);
    NodeRef<Popup> pause = ui->pause_popup;
    ui->back_to_home(false);
    // Looked at before the next frame: the pause must end with the call itself and not wait for
    // the popup that caused it to be freed.
    EXPECT_FALSE(tree.is_paused()) << "a screen switch unpauses";
    step();
    EXPECT_EQ(pause.get(), nullptr);
    EXPECT_EQ(ui->pause_popup.get(), nullptr);
    EXPECT_EQ(popups_in(ui->popups_layer(), "Settings").size(), 1u) << "survives the switch";
    // The second call finds the popup already hidden and must cope with that.
    ui->hide_settings();
    ui->hide_settings();
    step();
    EXPECT_TRUE(popups_in(ui->popups_layer()).empty());
}

TEST_F(ScreenManager, PausingFollowsThePopupKind) {
    play("0", "0");
    // The lambdas capture nothing, so they convert to plain function pointers; a row that needed a
    // capture would not compile.
    struct Case {
        void (*show)(UIHandler&);
        bool pauses;
        const char* name;
    };
    const Case cases[] = {
        {[](UIHandler& u) { u.show_settings_popup(); }, false, "settings"},
        {[](UIHandler& u) { u.show_store_popup(); }, false, "shop"},
        {[](UIHandler& u) { u.show_rate_us_popup(); }, false, "rate-us"},
        {[](UIHandler& u) { u.show_pause_popup(); }, true, "pause"},
        {[](UIHandler& u) { u.show_unlock_group_popup("1"); }, true, "group unlocked"},
        {[](UIHandler& u) { u.show_there_is_no_more_levels(); }, true, "no more levels"},
    };
    for (const Case& c : cases) {
        // Popups of earlier rows are not closed, so the pause is cleared by hand; otherwise every
        // row after the pause popup would look as if it paused.
        tree.set_paused(false);
        c.show(*ui);
        step();
        EXPECT_EQ(tree.is_paused(), c.pauses) << c.name;
    }
    // The table has already opened a shop, so this is the second request for one.
    ui->show_store_popup();
    step();
    EXPECT_EQ(popups_in(ui->popups_layer(), "Shop").size(), 1u) << "one shop at a time";
    // Popups and the manager's animator keep working while paused.
    tree.set_paused(true);
    // If these stopped with the tree, the popup that paused the game could not be used to resume
    // it.
    EXPECT_TRUE(ui->pause_popup->can_process());
    EXPECT_TRUE(ui->get_tween()->can_process());
}

TEST_F(ScreenManager, SoundsPlayOnlyWhileTheSettingIsOnButTheWinSoundAlwaysStops) {
    step();
    auto* win = ui->get_node_as<AudioStreamPlayer>("WinLevel");
    auto* click = ui->get_node_as<AudioStreamPlayer>("ButtonClick");
    ui->play_win_sound();
    EXPECT_TRUE(win->is_playing());
    // The win sound starts while sounds are on and the setting is turned off under it. Stopping
    // must therefore not depend on the setting, or the sound would play on.
    state().set_sounds(false);
    ui->play_basic_click_sound();
    ui->play_coin_sound();
    ui->play_camera_shutter_sound();
    EXPECT_FALSE(click->is_playing());
    EXPECT_FALSE(ui->get_node_as<AudioStreamPlayer>("Money")->is_playing());
    EXPECT_FALSE(ui->get_node_as<AudioStreamPlayer>("Camera")->is_playing());
    ui->stop_win_sound();
    EXPECT_FALSE(win->is_playing());
}

TEST_F(ScreenManager, BackGoesToTheTopPopupThenTheScreenAndQuitsFromHome) {
    step();
    BackAwareLevel* level = play("0", "0");
    ASSERT_NE(level, nullptr);
    ui->show_pause_popup();
    ui->show_settings_popup();
    step();
    // The frame after each event lets the closed popup go, so the next back reaches whatever lies
    // below it.
    auto back = [&] {
        tree.push_input(InputEvent::back());
        step();
    };
    back();  // the settings popup, above every level popup
    EXPECT_TRUE(popups_in(ui->popups_layer()).empty());
    EXPECT_EQ(level_popups("PausePopup").size(), 1u);
    back();  // then the pause popup in the level
    EXPECT_TRUE(level_popups().empty());
    // Neither of the first two events may reach the level as well: a popup uses up the back event
    // that closes it.
    EXPECT_EQ(level->back_requests, 0);
    back();  // then the level itself
    EXPECT_EQ(level->back_requests, 1);
    platform.app_background.emit();
    EXPECT_EQ(level->backgrounds, 1);
    // Checked before going home, so that the quit at the end can only come from the last back
    // event.
    EXPECT_FALSE(platform.is_quit_requested());
    ui->back_to_home(false);
    step();
    back();
    EXPECT_TRUE(platform.is_quit_requested()) << "home quits";
}

}  // namespace
}  // namespace kv::test
