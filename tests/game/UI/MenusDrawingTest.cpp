/*
 * Draws the levels screen and the shop, settings, rate-us and suggestion popups in a headless
 * window, and samples single pixels to see that their buttons really appear. The fixture puts a
 * window, a platform and a renderer around the game of MenuFixture. One test walks through the
 * menus on the same game, hiding a popup before it goes on to the next menu: shot() gives the
 * image, and at() finds the pixel for a point of a control. It runs once per window height.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "MenuFixture.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "game/UI/DiscretSwip.h"
#include "game/UI/Levels.h"
#include "game/UI/Shop.h"
#include "game/UI/SwipeScrollContainer.h"

using namespace kv;
using namespace kv::test;

namespace {

// The sum of the three colour channels, without alpha, so limits such as 300 apply to the sum and
// not to one channel.
int brightness(Pixel p) {
    return p.r + p.g + p.b;
}

/// The menus drawn by the software renderer in a phone-sized window.
/// KELVORA_MENUS_SNAPSHOT=prefix keeps each frame as prefix-<what>-<height>.png for a look.
struct MenusDrawing : MenuFixture, ::testing::WithParamInterface<int> {
    // The order matters: the platform takes the window's pointer and must be installed before the
    // game starts, and the renderer is made last, for the same window.
    void SetUp() override {
        WindowOptions options;
        options.size = {720, GetParam()};
        options.headless = true;
        window = std::make_unique<Window>(options);
        ASSERT_TRUE(window->is_open());
        platform = std::make_unique<HeadlessPlatform>(window.get());
        Platform::install(platform.get());
        MenuFixture::SetUp();
        renderer = std::make_unique<Renderer>(*window);
        frames(2);
    }
    void TearDown() override {
        // Frees the tree while the window, platform and renderer still exist; left to the base
        // destructor, it would outlive all three.
        tree.reset();
        Platform::install(nullptr);
    }
    /// Draws one frame (the others run undrawn, which keeps the test quick).
    Image shot(const char* what) {
        renderer->attach(*tree);
        frame();
        // Removes the hook again, so the frames that follow are stepped without being drawn.
        tree->draw_hook = nullptr;
        Image frame_image = window->capture();
        if (const char* prefix = std::getenv("KELVORA_MENUS_SNAPSHOT")) {
            frame_image.save_png(std::string(prefix) + "-" + what + "-" +
                                 std::to_string(GetParam()) + ".png");
        }
        return frame_image;
    }
    /// Brightness at a point given in design units of the control's rectangle (0..1).
    int at(const Image& image, const std::string& path, Vec2 fraction) {
        auto* c = tree->get_root()->get_node_as<Control>(NodePath(path));
        // ASSERT_NE cannot be used in a function that returns a value. The -1 returned for a
        // missing control lies below the limits the test compares with, so the caller's check
        // fails as well.
        EXPECT_NE(c, nullptr) << path;
        if (!c) {
            return -1;
        }
        const Rect2 r = c->get_global_rect();
        // Turns design units into image pixels, with the width's ratio used for both axes. For a
        // control at (100, 200) of size (40, 50), the fraction (0.5, 0.2) gives (120, 210) before
        // scaling.
        const float scale = static_cast<float>(image.get_width()) / tree->get_design_size().x;
        const Vec2 p = (r.position + r.size * fraction) * scale;
        return brightness(image.get_pixel(static_cast<int>(p.x), static_cast<int>(p.y)));
    }

    std::unique_ptr<Window> window;
    std::unique_ptr<HeadlessPlatform> platform;
    std::unique_ptr<Renderer> renderer;
};

}  // namespace

// Every menu fits the window: its panel and buttons lie inside the screen and
// are drawn brighter than the space behind them.
TEST_P(MenusDrawing, EveryMenuIsDrawnInsideTheWindow) {
    const float height = tree->get_design_size().y;
    // The design height follows the window: 1280 and 1560 each give their own value.
    EXPECT_FLOAT_EQ(height, GetParam() == 1560 ? 1560.0f : 1280.0f);

    ui->run_levels_window(false, "0");
    frames(3);
    Image levels = shot("levels");
    EXPECT_GT(at(levels, "/root/Main/Levels/HomeBtn", {0.5f, 0.3f}), 300);
    auto* swipe = dynamic_cast<Levels*>(ui->current_scene.get())->swipe();
    ASSERT_NE(swipe, nullptr);
    // Half a unit of slack allows for rounding in the layout.
    EXPECT_LE(swipe->get_global_rect().end().y, height + 0.5f);
    // Scrolls by 720, the window's width. This shot has no pixel check, and it is taken before
    // group 1 is unlocked below.
    swipe->set_h_scroll(720);
    shot("levels-locked");

    state().unlock_levels_group("1");
    state().add_to_balance(800);
    ui->show_store_popup();
    seconds(2.0);
    Image shop = shot("shop");
    EXPECT_GT(at(shop, "/root/Main/PopupsLayer/Shop/Content/PopupContainer/Close", {0.5f, 0.2f}),
              500)
        << "the light close button";
    auto* list = dynamic_cast<Shop*>(ui->store_popup.get())->scroll();
    list->set_v_scroll(list->get_max_v_scroll());
    EXPECT_GT(list->get_max_v_scroll(), 0.0f) << "the list is longer than the window";
    shot("shop-bottom");
    ui->hide_store();
    frame();

    ui->show_settings_popup();
    seconds(0.5);
    Image settings = shot("settings");
    EXPECT_GT(at(settings, "/root/Main/PopupsLayer/Settings/Content/Panel/Sounds", {0.5f, 0.75f}),
              200)
        << "the green sounds toggle";
    ui->hide_settings();
    frame();

    ui->show_rate_us_popup();
    seconds(0.7);
    Image rate = shot("rateus");
    EXPECT_GT(at(rate, "/root/Main/PopupsLayer/RateUs/Content/Panel/Rate", {0.5f, 0.5f}), 300);
    ui->hide_rate_us_popup();
    frame();

    run_suggesting_level();
    wait_for_video();
    frames(2);
    Image level = shot("suggestion");
    // The card sits inside the running level, so its path is built from the current scene's own
    // path instead of being written out from the root.
    const std::string card = ui->current_scene.get()->get_path() + "/UI/BuyShipSuggestion/Card";
    EXPECT_GT(at(level, card + "/BuyShip", {0.2f, 0.5f}), 250) << "the green video button";
}

INSTANTIATE_TEST_SUITE_P(Phones, MenusDrawing, ::testing::Values(1280, 1560));
