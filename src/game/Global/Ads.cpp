/*
 * Tracks the loading of a banner, an interstitial and a rewarded video, and passes requests to an
 * ad network plugin. start installs the plugin where the mode asks for one and adds the node;
 * _ready then finds it and sets ads_active_, without which the requests do nothing. A load raises
 * a loading flag, and the plugin answers by name through call_ad_callback, whose handlers settle
 * the flags and emit signals. Loads can chain from banner to interstitial to video.
 */
#include "game/Global/Ads.h"

#include <cmath>
#include <map>

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/platform/TestAdNetwork.h"
#include "engine/scene/SceneTree.h"

namespace kv {

namespace {

// The publisher's unit, or the test unit (with a warning) when the build has none.
std::string publisher_unit(const char* configured, const char* test_unit, const char* kind) {
    if (configured[0] == '\0') {
        log_warn("Ads: no publisher unit id for the {} in this build; using the test unit", kind);
        return test_unit;
    }
    return configured;
}

Vec2 platform_window_size() {
    const PixelSize size = Platform::current().get_window_size();
    return Vec2{static_cast<float>(size.width), static_cast<float>(size.height)};
}

}  // namespace

Ads::Ads(bool debug_build)
    : Node("Ads"), debug_build_(debug_build), window_pixel_size_(platform_window_size) {}

// An empty source brings back the platform's window size, so window_pixel_size_ can be called at
// any time without a check.
void Ads::set_window_pixel_size(WindowPixelSize source) {
    window_pixel_size_ = source ? std::move(source) : WindowPixelSize(platform_window_size);
}

Ads* Ads::start(SceneTree& tree, std::string_view ads_mode, WindowPixelSize window_pixel_size) {
    if (!window_pixel_size) {
        window_pixel_size = platform_window_size;
    }
    // The plugin must be installed before the Ads node is added, because _ready looks it up once
    // and stays inactive when there is none. In mode "none" the node still exists, so callers can
    // find it and call it.
    if (ads_mode == "test") {
        TestAdNetworkConfig config;
        config.window_pixel_size = window_pixel_size;
        AdNetworkPlugin::install(tree, PLUGIN_NAME, std::make_shared<TestAdNetwork>(tree, config));
    } else if (ads_mode != "none") {
        log_warn("Ads: unknown ad network '{}'; running without ads", ads_mode);
    }
    auto ads = std::make_unique<Ads>();
    ads->set_window_pixel_size(std::move(window_pixel_size));
    return tree.get_root()->add_child(std::move(ads));
}

Ads* Ads::find(const SceneTree& tree) {
    return dynamic_cast<Ads*>(tree.get_root()->find_child("Ads"));
}

void Ads::_ready() {
    Node::_ready();
    plugin_ = AdNetworkPlugin::find(*get_tree(), PLUGIN_NAME);
    if (!plugin_) {
        return;
    }
    // In a debug build is_real_ and the three unit ids keep their initial values; only the other
    // branch takes the publisher's units.
    if (debug_build_) {
        log_info("LOADING TEST ADS");
    } else {
        is_real_ = true;
        banner_id_ = publisher_unit(build::AD_BANNER_ID, TEST_BANNER_ID, "banner");
        interstitial_id_ =
            publisher_unit(build::AD_INTERSTITIAL_ID, TEST_INTERSTITIAL_ID, "interstitial");
        video_reward_id_ =
            publisher_unit(build::AD_VIDEO_REWARD_ID, TEST_VIDEO_REWARD_ID, "rewarded video");
    }
    plugin_->init(is_real_, sigc::mem_fun(*this, &Ads::call_ad_callback));
    get_tree()->screen_resized.connect(sigc::mem_fun(*this, &Ads::onResize));
    // Set before the two calls below, since both check it and would otherwise not reach the
    // plugin.
    ads_active_ = true;
    load_ads();
    hideBanner();
}

// --- operations -------------------------------------------------------------

void Ads::load_ads() {
    if (!ads_active_) {
        return;
    }
    if (banner_height_ == 0.0 && !is_banner_loading_) {
        loadBanner();
    } else if (!is_there_an_interstitial_ && !is_interstitial_loading_) {
        loadInterstitial();
    } else if (!is_video_loaded_ && !is_video_loading_) {
        loadVideo();
    }
}

void Ads::showBanner() {
    if (ads_active_) {
        plugin_->show_banner();
        banner_shown_ = true;
    }
}

void Ads::hideBanner() {
    if (ads_active_) {
        plugin_->hide_banner();
    }
    // Cleared even when ads are inactive, while showBanner sets it only when the plugin was really
    // asked.
    banner_shown_ = false;
}

void Ads::loadBanner() {
    if (!ads_active_) {
        return;
    }
    is_banner_loading_ = true;
    plugin_->load_banner(banner_id_);
}

void Ads::loadInterstitial() {
    if (!ads_active_) {
        return;
    }
    is_interstitial_loading_ = true;
    plugin_->load_interstitial(interstitial_id_);
}

void Ads::loadVideo() {
    // Several callbacks ask for the next video, so a request is dropped while one is loading or
    // ready.
    if (!ads_active_ || is_video_loaded_ || is_video_loading_) {
        return;
    }
    is_video_loaded_ = false;
    is_video_loading_ = true;
    // From here the video flags describe the next video, no longer the one being shown;
    // clear_video_flags_of_shown_video relies on this.
    video_requested_since_show_ = true;
    plugin_->load_rewarded_video(video_reward_id_);
}

void Ads::showInterstitial() {
    if (ads_active_) {
        plugin_->show_interstitial();
    }
}

void Ads::showLoadedRewardVideo() {
    if (!ads_active_) {
        return;
    }
    // The bookkeeping comes before the plugin call: if the plugin reports back during the call,
    // loadVideo may already request the next video, and resetting the flags afterwards would wipe
    // that request.
    clear_video_flags();
    video_requested_since_show_ = false;
    ++video_shows_;
    plugin_->show_rewarded_video();
}

void Ads::onResize() {
    if (ads_active_) {
        plugin_->resize();
    }
}

// --- callbacks --------------------------------------------------------------

void Ads::call_ad_callback(const std::string& name, const AdCallbackArgs& args) {
    using Callback = void (Ads::*)();
    // Maps the plugin's callback names to handlers without arguments and is built once, on the
    // first call. _on_rewarded takes a currency and an amount, so it is handled apart below.
    static const std::map<std::string, Callback, std::less<>> callbacks = {
        {"_on_banner_network_error", &Ads::_on_banner_network_error},
        {"_on_banner_failed_to_load", &Ads::_on_banner_failed_to_load},
        {"_on_banner_loaded", &Ads::_on_banner_loaded},
        {"_on_interstitial_not_loaded", &Ads::_on_interstitial_not_loaded},
        {"_on_interstitial_loaded", &Ads::_on_interstitial_loaded},
        {"_on_interstitial_close", &Ads::_on_interstitial_close},
        {"_on_rewarded_video_ad_loaded", &Ads::_on_rewarded_video_ad_loaded},
        {"_on_rewarded_video_ad_failed_to_load", &Ads::_on_rewarded_video_ad_failed_to_load},
        {"_on_rewarded_video_ad_opened", &Ads::_on_rewarded_video_ad_opened},
        {"_on_rewarded_video_started", &Ads::_on_rewarded_video_started},
        {"_on_rewarded_video_ad_left_application", &Ads::_on_rewarded_video_ad_left_application},
        {"_on_rewarded_video_ad_closed", &Ads::_on_rewarded_video_ad_closed},
    };
    if (name == "_on_rewarded") {
        _on_rewarded(args.currency, args.amount);
        return;
    }
    auto it = callbacks.find(name);
    if (it == callbacks.end()) {
        // Keyed by the name, so each unknown callback is logged once and does not fill the log.
        log_once(LogLevel::Warning, "Ads callback " + name,
                 fmt::format("Ads: the ad network called an unknown callback '{}'", name));
        return;
    }
    (this->*(it->second))();
}

void Ads::_on_banner_network_error() {
    _on_banner_failed_to_load();
}

// A height of 0 with no load running lets load_ads try the banner again. The signal is sent on
// failure as well, so listeners learn that the attempt is over.
void Ads::_on_banner_failed_to_load() {
    banner_height_ = 0.0;
    is_banner_loading_ = false;
    banner_load_finished.emit();
}

void Ads::_on_banner_loaded() {
    is_banner_loading_ = false;
    // Stored before the signal, so listeners that read the height get the new one.
    banner_height_ = ads_active_ ? banner_pixels_to_design(plugin_->get_banner_height()) : 0.0;
    banner_load_finished.emit();
    if (load_interstitial_after_banner_) {
        // Cleared before the load, so the chain runs once and a later banner does not start
        // another interstitial.
        load_interstitial_after_banner_ = false;
        loadInterstitial();
    }
}

// Sets a height and notifies listeners without the plugin; the loading flags stay as they are.
void Ads::imitate_banner_loaded(double height) {
    banner_height_ = height;
    banner_load_finished.emit();
}

void Ads::_on_interstitial_not_loaded() {
    is_interstitial_loading_ = false;
    is_there_an_interstitial_ = false;
}

void Ads::_on_interstitial_loaded() {
    is_interstitial_loading_ = false;
    is_there_an_interstitial_ = true;
    if (load_video_after_interstitial_) {
        load_video_after_interstitial_ = false;
        loadVideo();
    }
}

// An interstitial is used up by being shown, so the next one is requested as soon as it closes.
void Ads::_on_interstitial_close() {
    interstitial_closed.emit();
    is_interstitial_loading_ = false;
    is_there_an_interstitial_ = false;
    loadInterstitial();
}

void Ads::_on_rewarded_video_ad_loaded() {
    is_video_loaded_ = true;
    is_video_loading_ = false;
    video_state_changed.emit();
}

void Ads::_on_rewarded_video_ad_failed_to_load() {
    clear_video_flags();
}

// Opening uses up the video, so its flags are cleared and the next is requested while this one
// plays. That sets video_requested_since_show_, and the started, rewarded and closed callbacks
// that follow leave the new video's flags alone.
void Ads::_on_rewarded_video_ad_opened() {
    clear_video_flags();
    video_state_changed.emit();
    loadVideo();
}

void Ads::_on_rewarded_video_started() {
    clear_video_flags_of_shown_video();
}

void Ads::_on_rewarded(const std::string& currency, std::int64_t amount) {
    clear_video_flags_of_shown_video();
    rewarded.emit(currency, amount);
    // Usually the next video was requested on opening and this does nothing; it counts when no
    // such request was made.
    loadVideo();
}

void Ads::_on_rewarded_video_ad_left_application() {
    clear_video_flags_of_shown_video();
    video_clicked.emit();
}

void Ads::_on_rewarded_video_ad_closed() {
    clear_video_flags_of_shown_video();
    video_closed.emit();
}

// --- helpers ----------------------------------------------------------------

void Ads::clear_video_flags() {
    is_video_loaded_ = false;
    is_video_loading_ = false;
}

void Ads::clear_video_flags_of_shown_video() {
    // The flags already belong to the next video once one was requested after
    // the show (on opening, or by the shop); clearing them would lose a ready
    // video or leave a running load unaccounted for.
    if (!video_requested_since_show_) {
        clear_video_flags();
    }
}

// Scales by design height over window height: a banner of 150 pixels in a window 1920 high, with a
// design height of 1280, takes 150 * 1280 / 1920 = 100 units. Zero or negative pixels give 0.
double Ads::banner_pixels_to_design(int pixels) const {
    // The visible design height, not a fixed 1280: a tall window shows 720 x 1560 or more,
    // and the HUD and the zoom ellipse subtract this height from that visible height.
    const double design_height = get_tree() ? get_tree()->get_design_size().y : 1280.0;
    double window_height = window_pixel_size_().y;
    // Written as a negated comparison so that NaN is caught along with zero and negative heights;
    // isfinite catches infinity. The fallback makes the ratio 1, so 150 pixels count as 150 units.
    if (!(window_height > 0.0) || !std::isfinite(window_height)) {
        log_once(LogLevel::Warning, "Ads window height",
                 "Ads: the window has no height yet; banner height taken as design units");
        window_height = design_height;
    }
    return pixels > 0 ? pixels * design_height / window_height : 0.0;
}

}  // namespace kv
