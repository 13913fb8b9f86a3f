// A level as the player meets it: from the home screen through a win, deaths, the pause
// popup and the back request, on the real screens and popups of a headless game tree.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>

#include "LevelGame.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/ui/BaseButton.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/ScrollContainer.h"
#include "engine/ui/TextureButton.h"
#include "engine/ui/TextureRect.h"
#include "game/Player/DefaultPlayer.h"
#include "game/UI/Balance.h"
#include "game/UI/Home.h"
#include "game/UI/PausePopup/PausePopup.h"
#include "game/UI/TopBar/HUD.h"
#include "game/UI/WinPopup/WinPopup.h"

namespace kv::test {
namespace {

constexpr Vec2 THREE_STAR_DRAG{0.0f, 100.0f};

std::string caption(LevelGame& game) {
    auto* label = game.at<Label>("UI/HUD/Level");
    return label ? label->get_text() : "";
}

WinPopup* win_popup(LevelGame& game) {
    std::vector<WinPopup*> shown = game.popups_in<WinPopup>(game.at("UI"));
    return shown.empty() ? nullptr : shown.front();
}

// Every popup a level can show, and how to show it.
struct PopupCase {
    const char* what;
    std::function<void(LevelGame&)> show;
};
const PopupCase LEVEL_POPUPS[] = {
    {"pause", [](LevelGame& g) { g.ui->show_pause_popup(); }},
    {"win", [](LevelGame& g) { g.ui->show_win_popup(3, "0", "0"); }},
    {"group 1 unlocked", [](LevelGame& g) { g.ui->show_unlock_group_popup("1"); }},
    {"group 2 unlocked", [](LevelGame& g) { g.ui->show_unlock_group_popup("2"); }},
    {"no more levels", [](LevelGame& g) { g.ui->show_there_is_no_more_levels(); }},
    {"settings", [](LevelGame& g) { g.ui->show_settings_popup(); }},
    {"rate us", [](LevelGame& g) { g.ui->show_rate_us_popup(); }},
    {"shop", [](LevelGame& g) { g.ui->show_store_popup(); }},
};

// Every text of every popup a level shows lies inside its panel (or the picture it is
// written on) and the screen, on both
// phone shapes ("New galaxy unlocked!" ran past the panel and off the screen).
TEST(LevelScreens, EveryPopupKeepsItsTextsInsideItsPanel) {
    for (const PixelSize window : {PixelSize{720, 1280}, PixelSize{720, 1560}}) {
        for (const PopupCase& c : LEVEL_POPUPS) {
            LevelGame game("", window);
            game.play("0", "0");
            c.show(game);
            game.seconds(3.0);
            const Vec2 screen = game.tree.get_design_size();
            const std::string what = std::string(c.what) + " at " + std::to_string(window.height);
            int labels = 0;
            // A text's frame is the nearest panel or picture it is drawn on; a list that
            // scrolls up and down keeps its texts inside only across.
            std::function<void(const Node&, const Control*, bool)> walk = [&](const Node& n,
                                                                              const Control* panel,
                                                                              bool scrolled) {
                for (Node* child : n.get_children()) {
                    auto* item = dynamic_cast<const CanvasItem*>(child);
                    if (item && !item->is_visible()) {
                        continue;
                    }
                    const Control* inside = panel;
                    if (dynamic_cast<const Panel*>(child) ||
                        dynamic_cast<const TextureRect*>(child)) {
                        inside = dynamic_cast<const Control*>(child);
                    }
                    const bool scrolls =
                        scrolled || dynamic_cast<const ScrollContainer*>(child) != nullptr;
                    if (auto* label = dynamic_cast<const Label*>(child);
                        label && !label->get_text().empty()) {
                        ++labels;
                        const Rect2 r = label->get_global_rect();
                        const Rect2 frame = inside ? inside->get_global_rect() : Rect2{{}, screen};
                        const bool across = r.position.x >= std::max(0.0f, frame.position.x) &&
                                            r.end().x <= std::min(screen.x, frame.end().x);
                        const bool down = r.position.y >= std::max(0.0f, frame.position.y) &&
                                          r.end().y <= std::min(screen.y, frame.end().y);
                        EXPECT_TRUE(across && (scrolls || down))
                            << what << ": \"" << label->get_text() << "\" from " << r.position.x
                            << "," << r.position.y << " to " << r.end().x << "," << r.end().y;
                    }
                    walk(*child, inside, scrolls);
                }
            };
            walk(*game.tree.get_root(), nullptr, false);
            EXPECT_GT(labels, 0) << what;
        }
    }
}

TEST(LevelScreens, NewPlayerWinsThreeStarsFromHomeAndGoesOnToTheNextLevel) {
    LevelGame game;
    game.step(3);
    ASSERT_NE(dynamic_cast<Home*>(game.scene()), nullptr);
    game.tap("PlayBtn");
    game.step(2);
    Level* first = game.level();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(caption(game), "Level 1");
    game.step(15);  // the HUD finds the aimer (it looks every 0.2 s)

    game.launch(THREE_STAR_DRAG);
    // The star bar follows the launch: a short drag leaves most of the bar filled.
    game.seconds(1.2);
    auto* bar = game.at<ProgressBar>("UI/HUD/StarsProgress/ProgressBar");
    ASSERT_NE(bar, nullptr);
    const double total = first->max_stretching_distance * first->player->get_force_multiplier();
    EXPECT_NEAR(bar->get_value(), 100.0 - first->player->used_force / total * 100.0, 0.01);
    EXPECT_GT(bar->get_value(), 66.7) << "three stars' worth of the bar";

    WinPopup* popup = nullptr;
    for (int i = 0; i < 6 * 60 && !popup; ++i) {
        game.step();
        popup = win_popup(game);
    }
    ASSERT_NE(popup, nullptr) << "the win popup follows the win";
    EXPECT_TRUE(game.tree.is_paused());
    // Paid and saved the moment the popup shows, before a single coin has flown.
    EXPECT_EQ(game.saved_state().get_balance(), 30.0);
    EXPECT_EQ(game.saved_state().get_level_stars("0", "0"), 3);
    EXPECT_EQ(game.saved_state().get_active_level(), "1");
    auto* badge = game.at<Balance>("UI/" + popup->get_name() + "/Content/PopUp/Balance");
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(badge->get_shown_text(), "0");
    game.seconds(3.0);
    EXPECT_EQ(badge->get_shown_text(), "30") << "the coins counted up into the badge";
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(popup->is_star_golden(i)) << i;
    }

    game.tap(popup->get_node_as<Control>("Content/PopUp/PopUpDialog/NextLevel"));
    game.step(3);
    ASSERT_NE(game.level(), nullptr);
    EXPECT_NE(game.level(), first);
    EXPECT_EQ(caption(game), "Level 2");
    EXPECT_FALSE(game.tree.is_paused());
    GameState saved = game.saved_state();
    EXPECT_EQ(saved.get_balance(), 30.0);
    EXPECT_EQ(saved.get_active_level(), "1");

    game.step(15);
    Level* second = game.level();
    game.launch(THREE_STAR_DRAG);
    game.step(5);
    EXPECT_GT(second->player->velocity.length(), 0.0f) << "the next level plays too";
}

TEST(LevelScreens, CrashReplaysAfterASecondAndATimeoutAtOnce) {
    LevelGame game;
    Level* crashed = game.play("0", "0");
    ASSERT_NE(crashed, nullptr);
    crashed->player->velocity = {0.0f, 1.5f};
    crashed->die(true);
    game.step(58);
    EXPECT_EQ(game.level(), crashed) << "the jolt plays out for a second first";
    game.step(4);
    Level* fresh = game.level();
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, crashed);
    EXPECT_EQ(fresh->player->get_global_position(), (Vec2{360.0f, 1100.0f}));

    fresh->die(false);
    game.step(2);
    EXPECT_NE(game.level(), fresh);
    EXPECT_NE(game.level(), nullptr);
    EXPECT_EQ(game.ui->main()->get_child_count(), 2) << "one level and the popups layer";
}

TEST(LevelScreens, PauseButtonsResumeRestartLeaveOrMoveOn) {
    struct Case {
        const char* button;
        const char* shown_after;  ///< "same", "fresh", "home" or "level <n>"
        std::string active_after;
    };
    const Case cases[] = {
        {"Continue", "same", "1"}, {"Restart", "fresh", "1"}, {"Home", "home", "1"},
        {"Left", "level 1", "0"},  {"Right", "level 3", "2"},
    };
    for (const Case& c : cases) {
        LevelGame game;
        game.state().set_level_progress("0", "1", 2);  // level "1" won: a next level exists
        Level* playing = game.play("0", "1");
        ASSERT_NE(playing, nullptr);
        game.tap("UI/HUD/PauseButton");
        game.seconds(0.4);  // slid in
        EXPECT_TRUE(game.tree.is_paused()) << c.button;
        ASSERT_NE(game.ui->pause_popup.get(), nullptr) << c.button;
        game.tap(
            game.ui->pause_popup->get_node_as<Control>(std::string("Content/Dialog/") + c.button));
        game.step(3);
        const std::string shown = c.shown_after;
        if (shown == "home") {
            EXPECT_NE(dynamic_cast<Home*>(game.scene()), nullptr) << c.button;
        } else if (shown == "same") {
            EXPECT_EQ(game.level(), playing) << c.button;
            EXPECT_EQ(game.ui->pause_popup.get(), nullptr) << c.button;
        } else {
            ASSERT_NE(game.level(), nullptr) << c.button;
            EXPECT_NE(game.level(), playing) << c.button;
            if (shown != "fresh") {
                EXPECT_EQ("Level " + shown.substr(6), caption(game)) << c.button;
            }
        }
        EXPECT_FALSE(game.tree.is_paused()) << c.button;
        EXPECT_EQ(game.state().get_active_level(), c.active_after) << c.button;
    }
}

TEST(LevelScreens, PauseOffersNoPreviousLevelOnTheFirstAndNoNextBeforeAWin) {
    LevelGame game;
    game.play("0", "0");
    game.tap("UI/HUD/PauseButton");
    game.seconds(0.4);
    ASSERT_NE(game.ui->pause_popup.get(), nullptr);
    auto button = [&](const char* name) {
        return game.ui->pause_popup->get_node_as<TextureButton>(std::string("Content/Dialog/") +
                                                                name);
    };
    EXPECT_TRUE(button("Left")->is_disabled());
    EXPECT_TRUE(button("Right")->is_disabled());
    game.tap(button("Left"));
    EXPECT_EQ(game.state().get_active_level(), "0");
}

TEST(LevelScreens, BackRequestPausesTheLevelThenResumesItAndTheWinPopupKeepsIt) {
    LevelGame game;
    Level* playing = game.play("0", "0");
    game.back();
    ASSERT_NE(game.ui->pause_popup.get(), nullptr) << "back in a level: the pause popup";
    EXPECT_TRUE(game.tree.is_paused());
    game.back();
    game.step();
    EXPECT_EQ(game.ui->pause_popup.get(), nullptr) << "back on the pause popup: continue";
    EXPECT_FALSE(game.tree.is_paused());
    EXPECT_EQ(game.level(), playing);

    game.platform.app_background();
    game.step();
    EXPECT_NE(game.ui->pause_popup.get(), nullptr) << "going to the background pauses";
    game.back();
    game.step();

    game.ui->show_win_popup(2, "0", "0");
    game.step();
    game.back();
    game.step();
    EXPECT_NE(win_popup(game), nullptr) << "the win popup stays until a button is chosen";
    EXPECT_EQ(game.ui->pause_popup.get(), nullptr);
}

TEST(LevelScreens, RestartButtonReplaysTheLevelOnceHowEverOftenPressed) {
    LevelGame game;
    Level* playing = game.play("0", "0");
    const Rect2 r = game.at<Control>("UI/HUD/RestartLevel")->get_global_rect();
    const Vec2 centre = r.position + r.size / 2.0f;
    for (int i = 0; i < 2; ++i) {  // two quick presses within one frame
        game.tree.push_input(InputEvent::touch_press(centre));
        game.tree.push_input(InputEvent::touch_release(centre));
    }
    game.step(3);
    Level* replayed = game.level();
    EXPECT_NE(replayed, playing);
    game.step(5);
    EXPECT_EQ(game.level(), replayed) << "the second press did nothing";
}

// Between the touch of the target and the win popup the level only waits for its
// result: pausing, restarting or leaving then lost the stars and the coins, and a level
// left in the frame its result came put the popup on a screen not yet shown (a crash).
TEST(LevelScreens, AWonLevelCannotBePausedRestartedOrLeftBeforeItsPopup) {
    const char* ways[] = {"pause button", "restart button", "back request", "background"};
    for (const char* way : ways) {
        LevelGame game;
        Level* playing = game.play("0", "0");
        game.launch(THREE_STAR_DRAG);
        for (int i = 0; i < 6 * 60 && !playing->is_won(); ++i) {
            game.step();
        }
        ASSERT_TRUE(playing->is_won()) << way;
        const std::string w = way;
        if (w == "pause button") {
            game.tap("UI/HUD/PauseButton");
        } else if (w == "restart button") {
            game.tap("UI/HUD/RestartLevel");
        } else if (w == "back request") {
            game.back();
        } else {
            game.platform.app_background();
            game.step();
        }
        EXPECT_EQ(game.ui->pause_popup.get(), nullptr) << way;
        EXPECT_EQ(game.level(), playing) << way;
        game.seconds(1.0);
        EXPECT_NE(win_popup(game), nullptr) << way;
        EXPECT_EQ(game.saved_state().get_level_stars("0", "0"), 3) << way;
        EXPECT_EQ(game.saved_state().get_balance(), 30.0) << way;
    }

    LevelGame game;
    Level* playing = game.play("0", "0");
    game.launch(THREE_STAR_DRAG);
    for (int i = 0; i < 6 * 60 && !playing->is_won(); ++i) {
        game.step();
    }
    game.seconds(0.69);
    game.ui->back_to_home(false);  // the result comes in the frame of the switch
    game.step(3);
    EXPECT_NE(dynamic_cast<Home*>(game.scene()), nullptr);
}

// On a slow device (20 frames a second: each drawn frame runs three frame steps) the
// shared picture is the level without the popup, not the popup (a wait by time took the
// screen before the frame without it was drawn).
TEST(LevelScreens, TheSharePictureAtTwentyFramesASecondHasNoPopupInIt) {
    WindowOptions options;
    options.size = {360, 640};  // the 720 x 1280 design at half size keeps the drawing quick
    options.headless = true;
    Window window(options);
    ASSERT_TRUE(window.is_open());
    HeadlessPlatform platform(&window);
    LevelGame game;
    Platform::install(&platform);
    game.play("0", "0");
    game.launch(THREE_STAR_DRAG);
    WinPopup* popup = nullptr;
    for (int i = 0; i < 6 * 60 && !popup; ++i) {
        game.step();
        popup = win_popup(game);
    }
    ASSERT_NE(popup, nullptr);
    game.seconds(3.0);  // the coins have counted in: Share works

    Renderer renderer(window);
    renderer.attach(game.tree);
    const auto slow_frames = [&](int n) {
        for (int i = 0; i < n; ++i) {
            game.clock.advance_seconds(0.05);
            game.tree.step(0.05);
        }
    };
    slow_frames(1);
    const Image with_popup = window.capture();
    auto* share = popup->get_node_as<Control>("Content/PopUp/PopUpDialog/Share");
    ASSERT_NE(share, nullptr);
    const Vec2 at = share->get_global_rect().position + share->get_global_rect().size / 2.0f;
    game.tree.push_input(InputEvent::touch_press(at));
    slow_frames(1);
    game.tree.push_input(InputEvent::touch_release(at));
    slow_frames(2 * 20);
    ASSERT_EQ(platform.shares.size(), 1u);
    const std::optional<Image> shared = Image::load(platform.shares[0].image_path);
    ASSERT_TRUE(shared.has_value());

    auto* panel = popup->get_node_as<CanvasItem>("Content/PopUp");
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->is_visible()) << "the popup is back once the picture is handed over";
    panel->hide();
    popup->get_node_as<CanvasItem>("Shade")->hide();
    slow_frames(1);
    const Image without_popup = window.capture();
    // The mean colour difference over the dialog, which covers the middle of the screen.
    const auto difference = [&](const Image& a, const Image& b) {
        const Rect2 r = popup->get_node_as<Control>("Content/PopUp/PopUpDialog")->get_global_rect();
        const float scale = static_cast<float>(a.get_width()) / game.tree.get_design_size().x;
        double sum = 0.0;
        int count = 0;
        for (int y = static_cast<int>(r.position.y * scale); y < r.end().y * scale; y += 2) {
            for (int x = static_cast<int>(r.position.x * scale); x < r.end().x * scale; x += 2) {
                const Pixel p = a.get_pixel(x, y), q = b.get_pixel(x, y);
                sum += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b);
                ++count;
            }
        }
        return count ? sum / count : 0.0;
    };
    EXPECT_GT(difference(with_popup, without_popup), 60.0) << "the dialog shows in a frame";
    EXPECT_LT(difference(*shared, without_popup), 6.0) << "the shared picture has no dialog";
    game.tree.draw_hook = nullptr;
}

// With a 200-unit banner at the bottom of a 540 x 960 window, the level shows in the
// screen above it (the craft starts near the bottom and was covered), every HUD control
// and every popup's panels keep above it, and the same finger pull flies the same.
TEST(LevelScreens, TheBannerCoversNeitherTheCraftNorAControlNorAPopupsPanel) {
    constexpr double BANNER = 200.0;
    struct Flight {
        Vec2 craft_on_screen;
        double used_force = 0.0;
    };
    const auto fly = [&](bool banner) {
        LevelGame game("", {540, 960});
        game.state().own_super_item("freez");
        game.play("0", "1");
        if (banner) {
            game.ads->imitate_banner_loaded(BANNER);
        }
        game.step(2);
        Level* level = game.level();
        EXPECT_NE(level, nullptr);
        Flight flight;
        if (!level) {
            return flight;
        }
        const Transform2D view = game.tree.get_canvas_transform();
        flight.craft_on_screen = view.xform(level->player->get_global_position());
        const float free_height = game.tree.get_design_size().y - (banner ? BANNER : 0.0);
        // The whole 720 x 1280 of the level shows above the banner.
        const Vec2 top_left = view.xform({0.0f, 0.0f});
        const Vec2 bottom_right = view.xform(Global::WINDOW_DEV_SIZE);
        EXPECT_GE(top_left.y, -0.5f);
        EXPECT_LE(bottom_right.y, free_height + 0.5f) << "banner " << banner;
        // No control of the HUD (its tray opened) reaches under the banner.
        game.tap("UI/HUD/SpecialItemsControlBtns/UP");
        game.seconds(1.0);
        std::function<void(const Node&, const std::string&)> above = [&](const Node& n,
                                                                         const std::string& what) {
            for (Node* child : n.get_children()) {
                auto* item = dynamic_cast<const CanvasItem*>(child);
                if (item && !item->is_visible()) {
                    continue;
                }
                // Buttons and texts (the tray's own panel runs off the screen's bottom).
                auto* control = dynamic_cast<const Control*>(child);
                if (control && (dynamic_cast<const BaseButton*>(child) ||
                                dynamic_cast<const Label*>(child) || what != "HUD")) {
                    EXPECT_LE(control->get_global_rect().end().y, free_height + 0.5f)
                        << what << ": " << child->get_path();
                }
                above(*child, what);
            }
        };
        above(*game.at("UI/HUD"), "HUD");
        const Vec2 grab = flight.craft_on_screen;
        const Vec2 pull = AimPull::pull_for_drag({0.0f, 100.0f}, 500.0);
        game.tree.push_input(InputEvent::touch_press(grab));
        game.step();
        for (int i = 1; i <= 4; ++i) {
            game.tree.push_input(
                InputEvent::touch_drag(grab + pull * (static_cast<float>(i) / 4.0f)));
            game.step();
        }
        game.tree.push_input(InputEvent::touch_release(grab + pull));
        game.step();
        flight.used_force = level->player->used_force;
        // The popups' panels and buttons end above the banner.
        for (const PopupCase& c : LEVEL_POPUPS) {
            c.show(game);
            game.seconds(2.0);
            for (Popup* popup : game.popups_in(game.at("UI"))) {
                above(*popup->content(), c.what);
                popup->queue_free();
            }
            for (Popup* popup : game.popups_in(game.ui->get_node_as<Node>("PopupsLayer"))) {
                above(*popup->content(), c.what);
                popup->queue_free();
            }
            game.step(2);
        }
        return flight;
    };
    const Flight plain = fly(false);
    const Flight framed = fly(true);
    EXPECT_LT(framed.craft_on_screen.y + DefaultPlayer::PLAYER_RADIUS, 1280.0 - BANNER)
        << "the craft shows above the banner";
    EXPECT_GT(plain.used_force, 0.0);
    // The same pull, the same launch (to the rounding of where the finger lands).
    EXPECT_NEAR(framed.used_force, plain.used_force, 1e-5 * plain.used_force);
}

// Every control a finger presses is at least 48 dp square on the smallest phone window
// (360 x 640 dp: 2 design units a dp), on every screen and popup a player meets.
TEST(LevelScreens, EveryButtonIsAtLeastFortyEightDpOnTheSmallestPhone) {
    constexpr float MIN = 96.0f;  // 48 dp at 2 units a dp
    struct Case {
        const char* what;
        std::function<void(LevelGame&)> show;
    };
    const Case cases[] = {
        {"home", [](LevelGame&) {}},
        {"level", [](LevelGame& g) { g.play("0", "0"); }},
        {"level tray",
         [](LevelGame& g) {
             g.play("0", "0");
             g.tap("UI/HUD/SpecialItemsControlBtns/UP");
         }},
        {"pause",
         [](LevelGame& g) {
             g.play("0", "0");
             g.ui->show_pause_popup();
         }},
        {"win",
         [](LevelGame& g) {
             g.play("0", "0");
             g.ui->show_win_popup(3, "0", "0");
         }},
        {"group unlocked",
         [](LevelGame& g) {
             g.play("0", "0");
             g.ui->show_unlock_group_popup("1");
         }},
        {"settings", [](LevelGame& g) { g.ui->show_settings_popup(); }},
        {"shop", [](LevelGame& g) { g.ui->show_store_popup(); }},
        {"rate us", [](LevelGame& g) { g.ui->show_rate_us_popup(); }},
        {"daily", [](LevelGame& g) { g.ui->run_daily_window(); }},
    };
    for (const Case& c : cases) {
        LevelGame game("", {360, 640});
        game.state().own_super_item("freez");
        game.step(3);
        c.show(game);
        game.seconds(2.0);
        std::vector<const BaseButton*> buttons;
        std::function<void(const Node&)> walk = [&](const Node& n) {
            for (Node* child : n.get_children()) {
                auto* item = dynamic_cast<const CanvasItem*>(child);
                if (item && !item->is_visible()) {
                    continue;
                }
                if (auto* button = dynamic_cast<const BaseButton*>(child)) {
                    buttons.push_back(button);
                    const Rect2 r = button->get_touch_rect();
                    EXPECT_TRUE(r.size.x >= MIN - 0.5f && r.size.y >= MIN - 0.5f)
                        << c.what << ": " << child->get_path() << " takes touches on " << r.size.x
                        << " x " << r.size.y;
                }
                walk(*child);
            }
        };
        walk(*game.tree.get_root());
        EXPECT_FALSE(buttons.empty()) << c.what;
        // A grown touch area never reaches onto another button's face: a finger on a
        // button presses that button.
        for (const BaseButton* a : buttons) {
            for (const BaseButton* b : buttons) {
                if (a != b && !a->is_a_parent_of(b) && !b->is_a_parent_of(a) &&
                    !a->get_global_rect().intersects(b->get_global_rect())) {
                    EXPECT_FALSE(a->get_touch_rect().intersects(b->get_global_rect()))
                        << c.what << ": " << a->get_path() << " reaches onto " << b->get_path();
                }
            }
        }
    }
}

}  // namespace
}  // namespace kv::test
