#pragma once

#include <sigc++/sigc++.h>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "BuildSettings.h"
#include "engine/core/Vec2.h"
#include "engine/platform/AdNetworkPlugin.h"
#include "engine/scene/Node.h"

namespace kv {

/// The process-wide advertising service, the node "Ads" under the root. It
/// keeps a bottom banner, interstitials and rewarded videos loaded, in the
/// chain banner → interstitial → rewarded video, turns the ad network's events
/// into the flags and signals below, and decides nothing about when ads show.
///
/// The plugin is looked up by `PLUGIN_NAME` when the service enters the tree;
/// without one the service stays inactive and every operation does nothing.
/// `banner_height` is in design units: the plugin's window pixels scaled by
/// design height / window height.
class Ads : public Node {
  public:
    /// The name the ad network plugin is installed under.
    static constexpr const char* PLUGIN_NAME = "KelvoraAdNetwork";
    /// The simulated network's test units, used by debug builds.
    static constexpr const char* TEST_BANNER_ID = "kvads-test/banner/0000000001";
    static constexpr const char* TEST_INTERSTITIAL_ID = "kvads-test/interstitial/0000000002";
    static constexpr const char* TEST_VIDEO_REWARD_ID = "kvads-test/rewarded/0000000003";

    /// Window size in pixels (the banner height is converted with it).
    using WindowPixelSize = std::function<Vec2()>;

    /// `debug_build` picks test ads and test units; false uses real ads and the
    /// publisher's units from the build settings.
    explicit Ads(bool debug_build = build::IS_DEBUG);

    /// Installs the ad network for `ads_mode` ("test": the simulated network;
    /// "none": no plugin) in `tree` and adds the service as "/root/Ads".
    /// An unknown mode is logged and counts as "none". The window size comes
    /// from `window_pixel_size`, or from the installed Platform when empty.
    static Ads* start(SceneTree& tree, std::string_view ads_mode,
                      WindowPixelSize window_pixel_size = {});
    /// The service at "/root/Ads", or nullptr.
    static Ads* find(const SceneTree& tree);

    /// Where the window's pixel size comes from (default, or when empty: the
    /// installed Platform's window).
    void set_window_pixel_size(WindowPixelSize source);

    void _ready() override;

    // --- operations ---------------------------------------------------------
    /// Requests the first missing kind: banner, else interstitial, else video.
    void load_ads();
    void showBanner();
    void hideBanner();
    /// Requests a banner at the bottom edge.
    void loadBanner();
    /// Requests an interstitial (whether or not one is ready or loading).
    void loadInterstitial();
    /// Requests a rewarded video, unless one is ready or loading.
    void loadVideo();
    /// Shows the ready interstitial; callers check `is_there_an_interstitial` first.
    void showInterstitial();
    /// Clears both video flags and shows the ready video; callers check `is_video_loaded` first.
    void showLoadedRewardVideo();
    /// How many rewarded videos were shown in this run. A reward or click belongs to the
    /// last one, so a listener of an earlier video that closed without a reward can tell.
    std::uint64_t video_shows() const { return video_shows_; }
    /// Passes a screen size change on to the plugin.
    void onResize();
    /// Debug builds' stand-in for a loaded banner: `height` design units, announced as
    /// a real one is.
    void imitate_banner_loaded(double height);

    // --- plugin callbacks, called by name through `call_ad_callback` ---------
    /// Runs the callback called `name`; an unknown name is logged and ignored.
    void call_ad_callback(const std::string& name, const AdCallbackArgs& args);
    void _on_banner_network_error();
    void _on_banner_failed_to_load();
    void _on_banner_loaded();
    void _on_interstitial_not_loaded();
    void _on_interstitial_loaded();
    void _on_interstitial_close();
    void _on_rewarded_video_ad_loaded();
    void _on_rewarded_video_ad_failed_to_load();
    void _on_rewarded_video_ad_opened();
    void _on_rewarded_video_started();
    void _on_rewarded(const std::string& currency, std::int64_t amount);
    void _on_rewarded_video_ad_left_application();
    void _on_rewarded_video_ad_closed();

    // --- settings -----------------------------------------------------------
    bool isReal() const { return is_real_; }
    const std::string& adBannerId() const { return banner_id_; }
    const std::string& adInterstitialId() const { return interstitial_id_; }
    const std::string& adVideoRewardId() const { return video_reward_id_; }

    // --- state --------------------------------------------------------------
    bool ads_active() const { return ads_active_; }
    bool is_banner_loading() const { return is_banner_loading_; }
    /// Height of the loaded banner in design units; 0 without one.
    double banner_height() const { return banner_height_; }
    /// What the banner covers at the bottom of the screen now (design units): its
    /// height while shown, else 0. Popups keep their panels above it.
    double covered_height() const { return banner_shown_ ? banner_height_ : 0.0; }
    bool is_interstitial_loading() const { return is_interstitial_loading_; }
    bool is_there_an_interstitial() const { return is_there_an_interstitial_; }
    bool is_video_loading() const { return is_video_loading_; }
    bool is_video_loaded() const { return is_video_loaded_; }
    bool load_interstitial_after_banner() const { return load_interstitial_after_banner_; }
    bool load_video_after_interstitial() const { return load_video_after_interstitial_; }

    // --- signals ------------------------------------------------------------
    sigc::signal<void()> banner_load_finished;
    sigc::signal<void()> interstitial_closed;
    sigc::signal<void()> video_state_changed;
    sigc::signal<void(const std::string&, std::int64_t)> rewarded;
    sigc::signal<void()> video_clicked;
    sigc::signal<void()> video_closed;  ///< the rewarded video left the screen

  private:
    void clear_video_flags();
    void clear_video_flags_of_shown_video();
    double banner_pixels_to_design(int pixels) const;

    bool debug_build_;
    std::shared_ptr<AdNetworkPlugin> plugin_;
    WindowPixelSize window_pixel_size_;

    bool is_real_ = false;
    bool banner_shown_ = false;
    std::string banner_id_ = TEST_BANNER_ID;
    std::string interstitial_id_ = TEST_INTERSTITIAL_ID;
    std::string video_reward_id_ = TEST_VIDEO_REWARD_ID;

    bool ads_active_ = false;
    bool is_banner_loading_ = false;
    double banner_height_ = 0.0;
    bool is_interstitial_loading_ = false;
    bool is_there_an_interstitial_ = false;
    bool is_video_loading_ = false;
    bool is_video_loaded_ = false;
    bool load_interstitial_after_banner_ = true;
    bool load_video_after_interstitial_ = true;
    // A video load was requested after the last video was shown: the shown
    // video's later events must not clear that load's flags.
    bool video_requested_since_show_ = false;
    std::uint64_t video_shows_ = 0;
};

}  // namespace kv
