#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Rect2.h"
#include "engine/core/Vec2.h"
#include "engine/platform/AdNetworkPlugin.h"
#include "engine/scene/NodeId.h"

namespace kv {

class SceneTree;
class CanvasLayer;
class TestAdScreen;

enum class TestAdKind { Banner, Interstitial, RewardedVideo };

/// How the simulated network behaves. Times are seconds of the scene tree's
/// frames (so headless runs are deterministic); sizes are window pixels.
struct TestAdNetworkConfig {
    double banner_load_delay = 1.0;
    double interstitial_load_delay = 1.0;
    double video_load_delay = 1.0;
    /// Height of the banner in window pixels.
    int banner_height_px = 150;
    /// The rewarded video's countdown before the reward is earned.
    double video_duration = 5.0;
    std::string reward_currency = "coins";
    std::int64_t reward_amount = 1;
    /// Window size in pixels; unset, the installed Platform's window.
    std::function<Vec2()> window_pixel_size;
    /// Canvas layer of the placeholder ads (above every screen and popup).
    int layer = 1000;
};

/// A simulated ad network for the desktop and tests. Each kind loads after its
/// configured delay (or fails when told to), and shows full-screen placeholder
/// ads in a top canvas layer under the root: an interstitial with a close
/// button, a rewarded video that counts down, earns its reward and then offers
/// a close button (a "Learn more" button imitates leaving the app), and a
/// bottom banner of the configured pixel height. While a full-screen ad shows
/// it takes every pointer event. Events reach the callback target in a later
/// timers phase of the tree, never from inside a call.
class TestAdNetwork : public AdNetworkPlugin {
  public:
    /// Puts the network's layer under the root of `tree`.
    explicit TestAdNetwork(SceneTree& tree, TestAdNetworkConfig config = {});
    /// Frees the layer (and so any ad on screen).
    ~TestAdNetwork() override;
    TestAdNetwork(const TestAdNetwork&) = delete;
    TestAdNetwork& operator=(const TestAdNetwork&) = delete;

    void init(bool is_real, AdCallbackTarget target) override;
    void load_banner(const std::string& unit_id) override;
    void show_banner() override;
    void hide_banner() override;
    int get_banner_height() const override;
    void load_interstitial(const std::string& unit_id) override;
    void show_interstitial() override;
    void load_rewarded_video(const std::string& unit_id) override;
    void show_rewarded_video() override;
    void resize() override;

    /// Loads of `kind` started from now on fail ("failed to load").
    void set_failing(TestAdKind kind, bool fail);
    /// Every load started from now on fails for lack of network.
    void set_offline(bool offline);

    /// Whether the placeholder of `kind` is on screen.
    bool is_showing(TestAdKind kind) const;
    /// Seconds left in the rewarded video's countdown (0 when none plays).
    double get_video_time_left() const;
    /// The unit identifier of the last load of `kind`.
    std::string get_last_unit(TestAdKind kind) const;
    /// Whether `init` asked for real ads.
    bool is_real() const;
    /// Where the banner sits, in design units (screen space).
    Rect2 get_banner_rect() const;
    /// The close button of the interstitial or the finished video, in design units.
    Rect2 get_close_button_rect() const;
    /// The rewarded video's "Learn more" button, in design units.
    Rect2 get_learn_more_button_rect() const;
    /// The layer the ads are drawn in ("TestAdNetwork" under the root), or nullptr.
    CanvasLayer* get_layer() const;

  private:
    NodeId screen_;
};

}  // namespace kv
