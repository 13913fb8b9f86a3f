/*
 * Keeps a map from names to plugins as a service of each scene tree, written by install and read
 * by find.
 */
#include "engine/platform/AdNetworkPlugin.h"

#include <map>

#include "engine/scene/SceneTree.h"

namespace kv {

namespace {

// Per tree, so that every test's tree starts without plugins.
struct AdNetworkRegistry {
    std::map<std::string, std::shared_ptr<AdNetworkPlugin>> plugins;
};

}  // namespace

void AdNetworkPlugin::install(SceneTree& tree, const std::string& name,
                              std::shared_ptr<AdNetworkPlugin> plugin) {
    auto& plugins = tree.service<AdNetworkRegistry>().plugins;
    // A taken name is replaced and null is never stored, so a null from find means absent.
    if (plugin) {
        plugins[name] = std::move(plugin);
    } else {
        plugins.erase(name);
    }
}

std::shared_ptr<AdNetworkPlugin> AdNetworkPlugin::find(SceneTree& tree, const std::string& name) {
    const auto& plugins = tree.service<AdNetworkRegistry>().plugins;
    auto it = plugins.find(name);
    // The caller shares ownership, so the plugin outlives its removal while in use.
    return it == plugins.end() ? nullptr : it->second;
}

}  // namespace kv
