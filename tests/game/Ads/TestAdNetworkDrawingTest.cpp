/*
 * Draws the simulated ad network into a headless 720x1280 window and checks single pixels of the
 * captured frames. Ads is added to the tree with a TestAdNetwork installed, and after each change
 * the tree is drawn, presented and captured. The stages build on one another: the interstitial has
 * to be dismissed before the video is opened, and a point remembered from the interstitial is read
 * again under the video.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/input/InputEvent.h"
#include "engine/platform/TestAdNetwork.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/scene/SceneTree.h"
#include "game/Global/Ads.h"

using namespace kv;

namespace {

// Black gives 0 whatever the alpha, so a check against 0 means nothing was drawn over the black
// clear colour.
int brightness(Pixel p) {
    return p.r + p.g + p.b;
}

// KELVORA_ADS_SNAPSHOT=prefix keeps the frames as prefix-<what>.png for a look.
void snapshot(const Image& frame, const char* what) {
    if (const char* prefix = std::getenv("KELVORA_ADS_SNAPSHOT")) {
        frame.save_png(std::string(prefix) + "-" + what + ".png");
    }
}

Pixel at(const Image& frame, Vec2 p) {
    return frame.get_pixel(static_cast<int>(p.x), static_cast<int>(p.y));
}

}  // namespace

// The placeholders are real drawings: the banner strip at the bottom, the
// interstitial over everything with its light close button.
TEST(TestAdNetworkDrawing, BannerAndInterstitialReachTheScreen) {
    WindowOptions options;
    options.size = {720, 1280};
    options.headless = true;
    Window window(options);
    ASSERT_TRUE(window.is_open());
    Renderer renderer(window);
    renderer.set_clear_color(colors::BLACK);

    SceneTree tree;
    TestAdNetworkConfig config;
    // With no delays the banner, interstitial and video loads, which follow one another, finish
    // within a few steps.
    config.banner_load_delay = 0.0;
    config.interstitial_load_delay = 0.0;
    config.video_load_delay = 0.0;
    config.banner_height_px = 100;
    config.window_pixel_size = [] { return Vec2{720.0f, 1280.0f}; };
    auto network = std::make_shared<TestAdNetwork>(tree, config);
    AdNetworkPlugin::install(tree, Ads::PLUGIN_NAME, network);
    auto service = std::make_unique<Ads>(true);
    service->set_window_pixel_size(config.window_pixel_size);
    Ads* ads = tree.get_root()->add_child(std::move(service));
    for (int i = 0; i < 3; ++i) {
        tree.step(1.0 / 60.0);
    }
    ASSERT_TRUE(ads->is_there_an_interstitial());

    auto frame_now = [&] {
        renderer.draw(tree);
        window.present();
        return window.capture();
    };
    // With a 100 pixel banner the strip spans y 1180 to 1280, so 1240 lies inside it and 1100
    // above it.
    EXPECT_EQ(brightness(frame_now().get_pixel(360, 1240)), 0);  // hidden outside levels

    ads->showBanner();
    Image frame = frame_now();
    snapshot(frame, "banner");
    EXPECT_GT(brightness(frame.get_pixel(360, 1240)), 30);
    EXPECT_EQ(brightness(frame.get_pixel(360, 1100)), 0);  // nothing above the banner

    ads->showInterstitial();
    frame = frame_now();
    snapshot(frame, "interstitial");
    // Left of the cross, on the button's light face.
    const Vec2 face = network->get_close_button_rect().position + Vec2{20.0f, 46.0f};
    EXPECT_GT(brightness(at(frame, face)), 600);
    EXPECT_GT(brightness(frame.get_pixel(360, 640)), 30);  // the card covers the middle

    // Back dismisses the interstitial, which would otherwise still cover the screen.
    tree.push_input(InputEvent::back());
    tree.step(1.0 / 60.0);
    ASSERT_TRUE(ads->is_video_loaded());
    ads->showLoadedRewardVideo();
    tree.step(1.0 / 60.0);
    frame = frame_now();
    snapshot(frame, "video");
    EXPECT_GT(
        brightness(at(frame, network->get_learn_more_button_rect().position + Vec2{12.0f, 50.0f})),
        600);
    // The point that was on the light button now matches the screen corner, so no button is drawn
    // there.
    EXPECT_EQ(brightness(at(frame, face)), brightness(at(frame, {4.0f, 4.0f})));  // no close yet
}
