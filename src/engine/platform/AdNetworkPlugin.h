#pragma once

#include <sigc++/sigc++.h>
#include <cstdint>
#include <memory>
#include <string>

namespace kv {

class SceneTree;

/// Arguments that travel with an ad network event. Only "_on_rewarded" uses
/// them: the reward's currency and amount, as the network gives them.
struct AdCallbackArgs {
    std::string currency;
    std::int64_t amount = 0;
};

/// Where a plugin sends its events: the name of the service's callback
/// ("_on_banner_loaded", "_on_rewarded", ...) and its arguments. Built from a
/// trackable object, so a freed service is never called.
using AdCallbackTarget = sigc::slot<void(const std::string&, const AdCallbackArgs&)>;

/// An ad network as the game sees it: banners at the bottom edge, interstitials
/// and rewarded videos, each loaded by unit identifier and shown on request.
/// Sizes are in window pixels. Every event is reported later, on the game's
/// thread, through the callback target given to `init`; a plugin never calls
/// back from inside one of these calls.
///
/// Plugins are found by name in a per-tree registry (`install`, `find`), so a
/// platform without an ad network simply installs none.
class AdNetworkPlugin {
  public:
    virtual ~AdNetworkPlugin() = default;

    /// Sets the plugin up: `is_real` asks for real ads (false: test ads); events
    /// go to `target` from now on.
    virtual void init(bool is_real, AdCallbackTarget target) = 0;
    /// Starts loading a banner of `unit_id`, placed at the bottom edge of the screen.
    virtual void load_banner(const std::string& unit_id) = 0;
    /// Shows the loaded banner (or the next one to load).
    virtual void show_banner() = 0;
    /// Hides the banner; it stays loaded.
    virtual void hide_banner() = 0;
    /// Height of the loaded banner in window pixels; 0 without one.
    virtual int get_banner_height() const = 0;
    /// Starts loading an interstitial of `unit_id`.
    virtual void load_interstitial(const std::string& unit_id) = 0;
    /// Shows the loaded interstitial full screen.
    virtual void show_interstitial() = 0;
    /// Starts loading a rewarded video of `unit_id`.
    virtual void load_rewarded_video(const std::string& unit_id) = 0;
    /// Shows the loaded rewarded video full screen.
    virtual void show_rewarded_video() = 0;
    /// Re-places the plugin's views after the screen size changed.
    virtual void resize() = 0;

    /// Makes `plugin` findable under `name` in `tree`; nullptr removes the entry.
    static void install(SceneTree& tree, const std::string& name,
                        std::shared_ptr<AdNetworkPlugin> plugin);
    /// The plugin installed under `name` in `tree`, or nullptr when absent.
    static std::shared_ptr<AdNetworkPlugin> find(SceneTree& tree, const std::string& name);
};

}  // namespace kv
