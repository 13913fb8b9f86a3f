/*
 * Drives the ad service with a scripted network plugin and checks the requests it makes, the flags
 * it keeps and the signals it emits. The fake plugin logs each command as a string and keeps the
 * callback handed over at init; a test fires named events through that callback and then takes the
 * log to compare it. The first loads form a chain in which a loaded banner asks for an
 * interstitial and a loaded interstitial asks for a video. Other tests cover rewards reaching the
 * right offer, banner height in design units, real ads, and a service without a plugin. The plugin
 * has to be installed before the service joins the tree.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/platform/AdNetworkPlugin.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneTree.h"
#include "game/Global/Ads.h"
#include "game/UI/RewardedVideoOffer.h"

using namespace kv;

namespace {

using Calls = std::vector<std::string>;

// A scripted ad network: it records what the service asks for and reports only
// the events a test fires.
class FakeAdPlugin : public AdNetworkPlugin {
  public:
    // Keeps the service's callback, which `fire` needs, so no event can be fired before the
    // service has called this.
    void init(bool is_real, AdCallbackTarget target) override {
        calls.push_back(is_real ? "init real" : "init test");
        target_ = std::move(target);
    }
    void load_banner(const std::string& id) override { calls.push_back("load_banner " + id); }
    void show_banner() override { calls.push_back("show_banner"); }
    void hide_banner() override { calls.push_back("hide_banner"); }
    int get_banner_height() const override { return banner_px; }
    void load_interstitial(const std::string& id) override {
        calls.push_back("load_interstitial " + id);
    }
    void show_interstitial() override { calls.push_back("show_interstitial"); }
    void load_rewarded_video(const std::string& id) override {
        calls.push_back("load_rewarded_video " + id);
    }
    void show_rewarded_video() override { calls.push_back("show_rewarded_video"); }
    void resize() override { calls.push_back("resize"); }

    // Calls the service directly, without a frame in between, so its reaction can be checked on
    // the next line.
    void fire(const std::string& name, AdCallbackArgs args = {}) { target_(name, args); }
    /// The calls since the last take.
    Calls take() { return std::exchange(calls, {}); }

    Calls calls;
    // In window pixels, as a network reports it; the service converts it to design units.
    int banner_px = 150;

  private:
    AdCallbackTarget target_;
};

// These are the exact strings the fake logs for a request with a test id, so their prefixes must
// match the ones in its load methods.
const std::string BANNER = std::string("load_banner ") + Ads::TEST_BANNER_ID;
const std::string INTERSTITIAL = std::string("load_interstitial ") + Ads::TEST_INTERSTITIAL_ID;
const std::string VIDEO = std::string("load_rewarded_video ") + Ads::TEST_VIDEO_REWARD_ID;

// Counts every signal of the service.
struct SignalLog {
    // The slots capture `this`, so a log must stay at its address while the service can emit. The
    // fixture keeps it on the heap for its whole life.
    explicit SignalLog(Ads& ads) {
        ads.banner_load_finished.connect([this] { ++banner_finished; });
        ads.interstitial_closed.connect([this] { ++interstitial_closed; });
        ads.video_state_changed.connect([this] { ++video_state_changed; });
        // A reward is flattened to text, so 7 gems become "gems 7" and one string comparison
        // covers both currency and amount.
        ads.rewarded.connect([this](const std::string& c, std::int64_t a) {
            rewards.push_back(c + " " + std::to_string(a));
        });
        ads.video_clicked.connect([this] { ++video_clicked; });
    }
    int banner_finished = 0;
    int interstitial_closed = 0;
    int video_state_changed = 0;
    int video_clicked = 0;
    std::vector<std::string> rewards;
};

// Holds a service with test ads, already started and with its first banner request running. A test
// that compares later calls first takes the start-up calls out of the log.
class AdsChain : public ::testing::Test {
  protected:
    void SetUp() override {
        // The service looks for the plugin when it joins the tree. Installed later, the plugin
        // would get no init call and the service would stay inactive.
        AdNetworkPlugin::install(tree, Ads::PLUGIN_NAME, plugin);
        auto service = std::make_unique<Ads>(true);
        // The size is read through the fixture at each call, and it is set before the service
        // starts so that no height is worked out from another window.
        service->set_window_pixel_size([this] { return window; });
        ads = tree.get_root()->add_child(std::move(service));
        signals = std::make_unique<SignalLog>(*ads);
    }

    /// Lets the first banner, interstitial and video load.
    void load_whole_chain() {
        // The order follows the chain: each of the first two events makes the service request the
        // kind that the next event reports as loaded. The final take drops those requests, so a
        // test starts with an empty log, all three kinds ready and one video_state_changed already
        // counted.
        plugin->fire("_on_banner_loaded");
        plugin->fire("_on_interstitial_loaded");
        plugin->fire("_on_rewarded_video_ad_loaded");
        plugin->take();
    }

    SceneTree tree;
    std::shared_ptr<FakeAdPlugin> plugin = std::make_shared<FakeAdPlugin>();
    Vec2 window{1280.0f, 2560.0f};
    Ads* ads = nullptr;
    std::unique_ptr<SignalLog> signals;
};

}  // namespace

TEST_F(AdsChain, StartSetsUpTestAdsRequestsTheBannerAndHidesIt) {
    EXPECT_EQ(plugin->take(), (Calls{"init test", BANNER, "hide_banner"}));
    EXPECT_TRUE(ads->ads_active());
    EXPECT_FALSE(ads->isReal());
    EXPECT_TRUE(ads->is_banner_loading());
    EXPECT_TRUE(ads->load_interstitial_after_banner());
    EXPECT_TRUE(ads->load_video_after_interstitial());
    EXPECT_EQ(Ads::find(tree), ads);

    // A new design size is passed on to the network as one resize, with no new load.
    tree.set_design_size({720.0f, 1560.0f});
    EXPECT_EQ(plugin->take(), (Calls{"resize"}));
}

TEST_F(AdsChain, FirstBannerStartsInterstitialWhichStartsVideoOnlyOnce) {
    plugin->take();
    plugin->fire("_on_banner_loaded");
    EXPECT_EQ(plugin->take(), (Calls{INTERSTITIAL}));
    EXPECT_EQ(signals->banner_finished, 1);
    EXPECT_FALSE(ads->is_banner_loading());
    EXPECT_DOUBLE_EQ(ads->banner_height(), 75.0);  // 150 px on a 2560 px window
    // The flag works once: the first loaded banner uses it up, which is why the later banner
    // further down starts nothing.
    EXPECT_FALSE(ads->load_interstitial_after_banner());
    EXPECT_TRUE(ads->is_interstitial_loading());

    plugin->fire("_on_interstitial_loaded");
    EXPECT_EQ(plugin->take(), (Calls{VIDEO}));
    EXPECT_TRUE(ads->is_there_an_interstitial());
    EXPECT_FALSE(ads->is_interstitial_loading());
    EXPECT_TRUE(ads->is_video_loading());
    EXPECT_FALSE(ads->load_video_after_interstitial());

    plugin->fire("_on_rewarded_video_ad_loaded");
    EXPECT_TRUE(ads->is_video_loaded());
    EXPECT_FALSE(ads->is_video_loading());
    EXPECT_EQ(signals->video_state_changed, 1);

    // Later loads of the same kinds do not run the chain again.
    ads->loadBanner();
    plugin->fire("_on_banner_loaded");
    ads->loadInterstitial();
    plugin->fire("_on_interstitial_loaded");
    // Both requests come from the explicit load calls. A chain running again would have added a
    // second interstitial request and a video request.
    EXPECT_EQ(plugin->take(), (Calls{BANNER, INTERSTITIAL}));
    EXPECT_EQ(signals->banner_finished, 2);
}

TEST_F(AdsChain, FailedBannerDoesNotAdvanceTheChain) {
    for (const char* failure : {"_on_banner_failed_to_load", "_on_banner_network_error"}) {
        SCOPED_TRACE(failure);
        // In the first round this drops the start-up calls. The load_ads call at the end of each
        // round puts a new banner request in flight for the next failure to end.
        plugin->take();
        const int finished_before = signals->banner_finished;
        plugin->fire(failure);
        // The finished signal means that the attempt is over, not that a banner is there, so a
        // listener waiting for it is not left hanging by a failure.
        EXPECT_EQ(signals->banner_finished, finished_before + 1);
        EXPECT_EQ(ads->banner_height(), 0.0);
        EXPECT_FALSE(ads->is_banner_loading());
        // The flag survives a failure, so the chain can still go on from a later banner that
        // loads.
        EXPECT_TRUE(ads->load_interstitial_after_banner());
        EXPECT_TRUE(plugin->take().empty());  // no retry by the service itself

        ads->load_ads();  // asks for the banner again, not for an interstitial
        EXPECT_EQ(plugin->take(), (Calls{BANNER}));
    }
    // With the banner load running, load_ads moves on one kind per call.
    ads->load_ads();
    EXPECT_EQ(plugin->take(), (Calls{INTERSTITIAL}));
    ads->load_ads();
    EXPECT_EQ(plugin->take(), (Calls{VIDEO}));
    // All three kinds are now loading, and a kind that is loading counts as taken care of, so
    // nothing is left to ask for.
    ads->load_ads();
    EXPECT_TRUE(plugin->take().empty());
}

TEST_F(AdsChain, LoadAdsRequestsTheFirstMissingKind) {
    load_whole_chain();
    ads->load_ads();
    EXPECT_TRUE(plugin->take().empty());

    // Opening requests the next video and the failure ends that request. Video is then the only
    // kind neither ready nor loading, so load_ads picks it.
    plugin->fire("_on_rewarded_video_ad_opened");  // a shown video asks for the next one
    plugin->fire("_on_rewarded_video_ad_failed_to_load");
    plugin->take();
    ads->load_ads();
    EXPECT_EQ(plugin->take(), (Calls{VIDEO}));

    // The same for the interstitial: closing requests the next one and the failure ends that
    // request. The video asked for just before is still loading, so it is not requested twice.
    plugin->fire("_on_interstitial_close");
    plugin->fire("_on_interstitial_not_loaded");
    EXPECT_FALSE(ads->is_there_an_interstitial());
    plugin->take();
    ads->load_ads();
    EXPECT_EQ(plugin->take(), (Calls{INTERSTITIAL}));
}

TEST_F(AdsChain, ClosingAnInterstitialSignalsAndLoadsTheNextAtOnce) {
    load_whole_chain();
    ads->showInterstitial();
    EXPECT_EQ(plugin->take(), (Calls{"show_interstitial"}));
    plugin->fire("_on_interstitial_close");
    EXPECT_EQ(signals->interstitial_closed, 1);
    EXPECT_EQ(plugin->take(), (Calls{INTERSTITIAL}));
    // The closed ad is used up, so none is ready until the request made on closing reports a load.
    EXPECT_FALSE(ads->is_there_an_interstitial());
    EXPECT_TRUE(ads->is_interstitial_loading());
}

TEST_F(AdsChain, LoadVideoDoesNothingWhileOneIsReadyOrLoading) {
    load_whole_chain();
    ads->loadVideo();
    EXPECT_TRUE(plugin->take().empty());

    // Showing uses up the ready video without requesting another. The first loadVideo then sends a
    // request and the second finds it running, which leaves one request in the log.
    ads->showLoadedRewardVideo();
    plugin->take();
    ads->loadVideo();
    ads->loadVideo();
    EXPECT_EQ(plugin->take(), (Calls{VIDEO}));
}

TEST_F(AdsChain, ShowingAVideoClearsTheFlagsAndItsEventsSignal) {
    load_whole_chain();
    ads->showLoadedRewardVideo();
    EXPECT_EQ(plugin->take(), (Calls{"show_rewarded_video"}));
    // Both flags drop at the show call, before any event from the network, so the same video
    // cannot be offered twice.
    EXPECT_FALSE(ads->is_video_loaded());
    EXPECT_FALSE(ads->is_video_loading());

    plugin->fire("_on_rewarded_video_ad_opened");
    // One signal came from the load in load_whole_chain, and one more has been added by the time
    // the video is open.
    EXPECT_EQ(signals->video_state_changed, 2);
    EXPECT_EQ(plugin->take(), (Calls{VIDEO}));
    plugin->fire("_on_rewarded_video_started");
    plugin->fire("_on_rewarded", {"gems", 7});
    plugin->fire("_on_rewarded_video_ad_left_application");
    EXPECT_EQ(signals->rewards, (std::vector<std::string>{"gems 7"}));
    EXPECT_EQ(signals->video_clicked, 1);
    plugin->fire("_on_rewarded_video_ad_closed");

    // The next video, requested on opening, still counts as loading...
    EXPECT_TRUE(ads->is_video_loading());
    // The reward and the close find a video already loading, so neither sends a second request.
    EXPECT_TRUE(plugin->take().empty());
    // ...and once it loads, the shown video's late events do not discard it.
    plugin->fire("_on_rewarded_video_ad_loaded");
    plugin->fire("_on_rewarded", {"gems", 7});
    plugin->fire("_on_rewarded_video_ad_closed");
    EXPECT_TRUE(ads->is_video_loaded());
    EXPECT_TRUE(plugin->take().empty());
}

// Covers a network that reports the reward without an opened event. The reward then triggers the
// request that opening would have made, so there is a next video either way.
TEST_F(AdsChain, RewardWithoutOpeningStillRequestsTheNextVideo) {
    load_whole_chain();
    ads->showLoadedRewardVideo();
    plugin->fire("_on_rewarded", {"coins", 1});
    EXPECT_EQ(plugin->take(), (Calls{"show_rewarded_video", VIDEO}));
    EXPECT_EQ(signals->rewards, (std::vector<std::string>{"coins 1"}));
    EXPECT_TRUE(ads->is_video_loading());
}

// Two offers listen to the same service one after the other. The first video closes without a
// reward, and the reward of the second must reach only the offer that was watching then. An offer
// still waiting from the first video would be granted too.
TEST_F(AdsChain, AVideoClosedWithoutRewardLeavesTheNextVideosRewardToItsOwnOffer) {
    load_whole_chain();
    Node* shop_card = tree.get_root()->add_child(std::make_unique<Node>("Card"));
    Node* suggestion = tree.get_root()->add_child(std::make_unique<Node>("Suggestion"));
    int card_grants = 0, suggestion_grants = 0;
    RewardedVideoOffer card(*shop_card, [&card_grants] { ++card_grants; });
    RewardedVideoOffer ship(*suggestion, [&suggestion_grants] { ++suggestion_grants; });

    ASSERT_TRUE(card.watch(ads));
    plugin->fire("_on_rewarded_video_ad_opened");
    plugin->fire("_on_rewarded_video_ad_closed");  // closed early: no reward
    // This is the video requested when the first one opened; the second offer needs it ready
    // before it can watch.
    plugin->fire("_on_rewarded_video_ad_loaded");

    ASSERT_TRUE(ship.watch(ads));
    plugin->fire("_on_rewarded_video_ad_opened");
    plugin->fire("_on_rewarded", {"coins", 1});
    plugin->fire("_on_rewarded_video_ad_left_application");
    // Sixty frames of 1/60 s make one second, enough frames for a grant that is not given at once
    // to show up in either count.
    for (int i = 0; i < 60; ++i) {
        tree.step(1.0 / 60.0);
    }
    EXPECT_EQ(suggestion_grants, 1);
    EXPECT_EQ(card_grants, 0) << "the early-closed video earned nothing";
    // The first offer has stopped waiting, so a later reward cannot reach it either.
    EXPECT_FALSE(card.is_waiting());
}

TEST_F(AdsChain, UnknownCallbackIsIgnored) {
    plugin->take();
    plugin->fire("_on_something_new");
    // The banner request from start-up is still running, so the unknown name was not taken for a
    // load or a failure.
    EXPECT_TRUE(ads->is_banner_loading());
    EXPECT_TRUE(plugin->take().empty());
}

TEST_F(AdsChain, AFreedServiceIsNeverCalledBack) {
    // The node is freed by the next step, after which `ads` dangles, so the check below looks the
    // service up in the tree instead. The plugin outlives the node and still holds its callback,
    // as a real network with a load in flight would.
    ads->queue_free();
    tree.step(1.0 / 60.0);
    plugin->fire("_on_banner_loaded");  // must not reach the freed node
    EXPECT_EQ(Ads::find(tree), nullptr);
}

// The height is the banner's pixels times the design height over the window height: 150 * 1280 /
// 2560 = 75, and 150 * 1560 / 2340 = 100. A window height of 0 would mean dividing by zero, so the
// pixel count is then used unchanged.
TEST(AdsBannerHeight, ConvertsWindowPixelsToDesignUnits) {
    struct Case {
        int banner_px;
        Vec2 design;
        float window_height;
        double expected;
    };
    const Case cases[] = {
        {150, {720, 1280}, 2560, 75.0},   // a 1440 × 2560 phone
        {150, {720, 1280}, 1280, 150.0},  // the design size itself
        {150, {720, 1560}, 2340, 100.0},  // a tall phone: its design is taller too
        {100, {720, 1280}, 0, 100.0},     // no window size yet: taken as design units
        {0, {720, 1280}, 2560, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        // Each case gets its own tree, plugin and service, so no height or flag carries over from
        // the case before.
        SceneTree tree;
        tree.set_design_size(c.design);
        auto plugin = std::make_shared<FakeAdPlugin>();
        plugin->banner_px = c.banner_px;
        AdNetworkPlugin::install(tree, Ads::PLUGIN_NAME, plugin);
        auto service = std::make_unique<Ads>(true);
        service->set_window_pixel_size([&] { return Vec2{720.0f, c.window_height}; });
        Ads* ads = tree.get_root()->add_child(std::move(service));
        plugin->fire("_on_banner_loaded");
        EXPECT_NEAR(ads->banner_height(), c.expected, 1e-9);
    }
}

TEST(AdsBannerHeight, TakesTheWindowFromThePlatformByDefault) {
    // No size callback is set here, so the 2560 px window height can only come from the installed
    // platform, which has to be in place before the banner loads.
    HeadlessPlatform platform(nullptr, PixelSize{1440, 2560});
    Platform::install(&platform);
    SceneTree tree;
    auto plugin = std::make_shared<FakeAdPlugin>();
    AdNetworkPlugin::install(tree, Ads::PLUGIN_NAME, plugin);
    Ads* ads = tree.get_root()->add_child(std::make_unique<Ads>(true));
    plugin->fire("_on_banner_loaded");
    // The installed pointer refers to a local object, so it is cleared before the test ends. The
    // check comes afterwards, so the height has to hold without an installed platform.
    Platform::install(nullptr);
    EXPECT_DOUBLE_EQ(ads->banner_height(), 75.0);
}

TEST(AdsRelease, AsksForRealAds) {
    SceneTree tree;
    auto plugin = std::make_shared<FakeAdPlugin>();
    AdNetworkPlugin::install(tree, Ads::PLUGIN_NAME, plugin);
    Ads* ads = tree.get_root()->add_child(std::make_unique<Ads>(false));
    EXPECT_TRUE(ads->isReal());
    // Stops the test here if nothing was logged, because front() on an empty vector is undefined.
    ASSERT_FALSE(plugin->calls.empty());
    EXPECT_EQ(plugin->calls.front(), "init real");
    EXPECT_FALSE(ads->adBannerId().empty());
    EXPECT_FALSE(ads->adInterstitialId().empty());
    EXPECT_FALSE(ads->adVideoRewardId().empty());
}

// Start returns a service even for a mode that gives no plugin, whether it is "none" or an unknown
// word, so callers can use it without asking first. Each operation then has to leave the flags,
// the height and the signals untouched.
TEST(AdsWithoutPlugin, StaysInactiveAndEveryOperationDoesNothing) {
    for (const char* mode : {"none", "bogus"}) {
        SCOPED_TRACE(mode);
        SceneTree tree;
        Ads* ads = Ads::start(tree, mode);
        ASSERT_NE(ads, nullptr);
        int signals = 0;
        ads->video_state_changed.connect([&] { ++signals; });
        ads->banner_load_finished.connect([&] { ++signals; });
        ads->load_ads();
        ads->loadBanner();
        ads->loadInterstitial();
        ads->loadVideo();
        ads->showBanner();
        ads->hideBanner();
        ads->showInterstitial();
        ads->showLoadedRewardVideo();
        tree.set_design_size({720.0f, 1560.0f});
        // Two seconds of frames, so that work put off to a later frame would also be noticed.
        for (int i = 0; i < 120; ++i) {
            tree.step(1.0 / 60.0);
        }
        EXPECT_FALSE(ads->ads_active());
        EXPECT_FALSE(ads->is_banner_loading());
        EXPECT_FALSE(ads->is_interstitial_loading());
        EXPECT_FALSE(ads->is_video_loading());
        EXPECT_FALSE(ads->is_video_loaded());
        EXPECT_FALSE(ads->is_there_an_interstitial());
        EXPECT_EQ(ads->banner_height(), 0.0);
        EXPECT_EQ(signals, 0);
        // Starting must not have registered a plugin under the service's name either.
        EXPECT_EQ(AdNetworkPlugin::find(tree, Ads::PLUGIN_NAME), nullptr);
    }
}
