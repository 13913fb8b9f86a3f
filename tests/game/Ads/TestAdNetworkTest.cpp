/*
 * Runs Ads against the simulated network by stepping frames and checks loading, showing, closing,
 * rewards, failures and banner layout. Loads form a chain, banner then interstitial then video,
 * and the fixture gives each a 0.5 s delay, so the frame counts in the tests are multiples of 30.
 * Results come back through the signals of Ads, which the fixture gathers into counters and a
 * reward list, and through direct questions to the network. Tests that change the network or pause
 * the tree beforehand do so before start_ads.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/input/InputEvent.h"
#include "engine/platform/TestAdNetwork.h"
#include "engine/scene/CanvasLayer.h"
#include "engine/scene/SceneTree.h"
#include "game/Global/Ads.h"

using namespace kv;

namespace {

constexpr double FRAME = 1.0 / 60.0;

// Counts the early-stage input that reaches the game beneath the ads.
struct InputSpy : Node {
    InputSpy() : Node("InputSpy") { set_process_input(true); }
    // A click that gets through adds two events, the press and the release.
    void _input(InputEvent& /*event*/) override { ++events; }
    int events = 0;
};

// The network is installed in SetUp but Ads is created later by start_ads, so a test can first
// take the network offline or pause the tree.
class TestNetworkRun : public ::testing::Test {
  protected:
    void SetUp() override {
        TestAdNetworkConfig config;
        config.banner_load_delay = 0.5;
        config.interstitial_load_delay = 0.5;
        config.video_load_delay = 0.5;
        config.video_duration = 2.0;
        config.reward_currency = "coins";
        config.reward_amount = 3;
        // The size is read through the fixture at the time of the call, so a test resizes the
        // window by assigning to the member.
        config.window_pixel_size = [this] { return window; };
        network = std::make_shared<TestAdNetwork>(tree, config);
        AdNetworkPlugin::install(tree, Ads::PLUGIN_NAME, network);
    }

    void start_ads() {
        auto service = std::make_unique<Ads>(true);
        service->set_window_pixel_size([this] { return window; });
        ads = tree.get_root()->add_child(std::move(service));
        // No frame runs between adding the service and these connections, so the result of the
        // first banner load is still counted.
        ads->rewarded.connect([this](const std::string& c, std::int64_t a) {
            rewards.push_back(c + " " + std::to_string(a));
        });
        ads->video_clicked.connect([this] { ++clicks; });
        ads->interstitial_closed.connect([this] { ++closed; });
        ads->banner_load_finished.connect([this] { ++banner_finished; });
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            tree.step(FRAME);
        }
    }

    // Costs one frame, which the timing sums in the tests have to include.
    void click(Vec2 at) {
        tree.push_input(InputEvent::touch_press(at));
        tree.push_input(InputEvent::touch_release(at));
        frames(1);
    }

    SceneTree tree;
    Vec2 window{1440.0f, 2560.0f};
    std::shared_ptr<TestAdNetwork> network;
    // Owned by the tree, and null until start_ads has run.
    Ads* ads = nullptr;
    std::vector<std::string> rewards;
    int clicks = 0;
    int closed = 0;
    int banner_finished = 0;
};

}  // namespace

TEST_F(TestNetworkRun, LoadsTheChainAfterItsDelaysEvenWhilePaused) {
    tree.set_paused(true);
    start_ads();
    // 29 frames are 0.483 s, just short of the 0.5 s delay; the 30th frame completes the load.
    frames(29);
    EXPECT_TRUE(ads->is_banner_loading());
    frames(1);
    EXPECT_FALSE(ads->is_banner_loading());
    // The window has two pixels for each design unit, and the height is given in design units.
    EXPECT_DOUBLE_EQ(ads->banner_height(), 75.0);
    EXPECT_EQ(banner_finished, 1);
    EXPECT_TRUE(ads->is_interstitial_loading());
    EXPECT_EQ(network->get_last_unit(TestAdKind::Interstitial), Ads::TEST_INTERSTITIAL_ID);
    frames(30);
    EXPECT_TRUE(ads->is_there_an_interstitial());
    EXPECT_TRUE(ads->is_video_loading());
    frames(30);
    EXPECT_TRUE(ads->is_video_loaded());
    EXPECT_FALSE(network->is_real());
    EXPECT_FALSE(network->is_showing(TestAdKind::Banner));  // hidden until a level shows it
}

TEST_F(TestNetworkRun, RewardedVideoCountsDownThenRewardsAndCloses) {
    start_ads();
    // Three loads of 30 frames bring the chain to the video.
    frames(90);
    ASSERT_TRUE(ads->is_video_loaded());
    auto* spy = tree.get_root()->make_child<InputSpy>();

    ads->showLoadedRewardVideo();
    frames(1);
    EXPECT_TRUE(network->is_showing(TestAdKind::RewardedVideo));
    // One frame of the 2 s has passed since the show.
    EXPECT_NEAR(network->get_video_time_left(), 2.0 - FRAME, 1e-9);
    EXPECT_TRUE(ads->is_video_loading());  // the next one, asked for on opening

    click(network->get_close_button_rect().center());  // no closing before the reward
    click(network->get_learn_more_button_rect().center());
    EXPECT_TRUE(network->is_showing(TestAdKind::RewardedVideo));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(spy->events, 0);  // the game beneath hears nothing
    // The first frame and the two clicks make 3, so this reaches frame 119, or 1.983 s, one short
    // of the reward.
    frames(116);
    EXPECT_TRUE(rewards.empty());
    frames(1);  // 2 s after the show
    EXPECT_EQ(rewards, (std::vector<std::string>{"coins 3"}));

    // The same click that did nothing before the reward now closes the video.
    click(network->get_close_button_rect().center());
    EXPECT_FALSE(network->is_showing(TestAdKind::RewardedVideo));
    EXPECT_EQ(spy->events, 0);
    // Its 0.5 s load ran while the first video was playing.
    EXPECT_TRUE(ads->is_video_loaded());  // the next video stayed ready
    click({360.0f, 640.0f});
    EXPECT_EQ(spy->events, 2);
}

TEST_F(TestNetworkRun, InterstitialClosesWithItsButtonAndTheNextLoads) {
    start_ads();
    // 30 frames for the banner and 30 for the interstitial.
    frames(60);
    ASSERT_TRUE(ads->is_there_an_interstitial());
    ads->showInterstitial();
    EXPECT_TRUE(network->is_showing(TestAdKind::Interstitial));
    tree.push_input(InputEvent::back());  // the back key closes it too
    frames(1);
    EXPECT_FALSE(network->is_showing(TestAdKind::Interstitial));
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(ads->is_interstitial_loading());
    frames(30);
    EXPECT_TRUE(ads->is_there_an_interstitial());

    ads->showInterstitial();
    // A touch away from the close button leaves the interstitial open.
    click({10.0f, 640.0f});
    EXPECT_TRUE(network->is_showing(TestAdKind::Interstitial));
    click(network->get_close_button_rect().center());
    EXPECT_FALSE(network->is_showing(TestAdKind::Interstitial));
    EXPECT_EQ(closed, 2);
}

TEST_F(TestNetworkRun, FailingLoadsReportTheirFailure) {
    network->set_offline(true);
    start_ads();
    frames(30);
    // The finished signal fires for a failed load as well, so a listener has to look at the
    // height, which stays 0, to tell the two apart.
    EXPECT_EQ(banner_finished, 1);
    EXPECT_EQ(ads->banner_height(), 0.0);
    EXPECT_FALSE(ads->is_interstitial_loading());

    network->set_offline(false);
    network->set_failing(TestAdKind::Banner, true);
    // After a failure the chain is started again from the banner by this call.
    ads->load_ads();
    frames(30);
    EXPECT_EQ(banner_finished, 2);
    EXPECT_EQ(ads->banner_height(), 0.0);

    network->set_failing(TestAdKind::Banner, false);
    network->set_failing(TestAdKind::Interstitial, true);
    ads->load_ads();
    // The banner loads in the first 30 frames and the interstitial fails in the next 30.
    frames(60);
    EXPECT_DOUBLE_EQ(ads->banner_height(), 75.0);
    EXPECT_FALSE(ads->is_interstitial_loading());
    EXPECT_FALSE(ads->is_there_an_interstitial());
    EXPECT_FALSE(ads->is_video_loading());  // the chain waits for an interstitial
}

TEST_F(TestNetworkRun, BannerSitsAtTheBottomAndFollowsAResize) {
    start_ads();
    frames(30);
    ads->showBanner();
    EXPECT_TRUE(network->is_showing(TestAdKind::Banner));
    // The top edge is the design height less the banner, 1280 - 75 = 1205.
    EXPECT_EQ(network->get_banner_rect(), (Rect2{0.0f, 1205.0f, 720.0f, 75.0f}));

    window = {1440.0f, 3120.0f};
    // Both sizes grow together, so the scale stays at two pixels per unit and the height at 75;
    // the top moves to 1560 - 75 = 1485. No frame is stepped before the check, so the new place
    // has to show at once.
    tree.set_design_size({720.0f, 1560.0f});
    EXPECT_EQ(network->get_banner_rect(), (Rect2{0.0f, 1485.0f, 720.0f, 75.0f}));
    ads->hideBanner();
    EXPECT_FALSE(network->is_showing(TestAdKind::Banner));
}

TEST(TestNetworkStart, TestModeInstallsTheSimulatedNetwork) {
    SceneTree tree;
    Ads* ads = Ads::start(tree, "test");
    EXPECT_TRUE(ads->ads_active());
    // The lookup returns the general plugin type; the cast gives null if some other network was
    // installed.
    auto network =
        std::dynamic_pointer_cast<TestAdNetwork>(AdNetworkPlugin::find(tree, Ads::PLUGIN_NAME));
    ASSERT_NE(network, nullptr);
    ASSERT_NE(network->get_layer(), nullptr);
    EXPECT_EQ(network->get_layer()->get_name(), "TestAdNetwork");
    // The delays here are the network's own, so the loop waits up to 4 s and stops as soon as the
    // video is ready.
    for (int i = 0; i < 240 && !ads->is_video_loaded(); ++i) {
        tree.step(FRAME);
    }
    EXPECT_TRUE(ads->is_video_loaded());
    // The video comes last in the chain, so the interstitial and the banner have to be ready by
    // now.
    EXPECT_TRUE(ads->is_there_an_interstitial());
    EXPECT_GT(ads->banner_height(), 0.0);
}
