/*
 * Keeps one process-wide map from template name to factory; adding stores a factory, and
 * instantiating looks it up and runs it, so a tree is built on request and not at registration.
 */
#include "engine/scene/Templates.h"

#include <map>

#include "engine/core/Log.h"

namespace kv {

namespace {
// The map is built on first use, so templates can be registered from static initializers in other
// source files in any order.
std::map<std::string, Templates::Factory>& registry() {
    static std::map<std::string, Templates::Factory> r;
    return r;
}
}  // namespace

void Templates::add(const std::string& name, Factory factory) {
    registry()[name] = std::move(factory);
}

bool Templates::has(const std::string& name) {
    return registry().count(name) != 0;
}

std::unique_ptr<Node> Templates::instantiate(const std::string& name) {
    auto it = registry().find(name);
    if (it == registry().end()) {
        log_once(LogLevel::Error, "template:" + name, "unknown template '" + name + "'");
        return nullptr;
    }
    return it->second();
}

std::vector<std::string> Templates::names() {
    std::vector<std::string> out;
    for (const auto& [name, f] : registry()) {
        out.push_back(name);
    }
    return out;
}

}  // namespace kv
