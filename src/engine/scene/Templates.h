#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Node.h"

namespace kv {

/// Named factories of node trees ("Player/Default", "Massive/Planet",
/// "Levels/0/4"). Game code registers its templates at start-up; anything may
/// instantiate them by name.
class Templates {
  public:
    using Factory = std::function<std::unique_ptr<Node>()>;

    /// Registers (or replaces) the factory for `name`.
    static void add(const std::string& name, Factory factory);
    /// Registers a default-constructed T under `name`: a screen, a popup, a body.
    template <class T>
    static void add(const std::string& name) {
        add(name, [] { return std::make_unique<T>(); });
    }
    static bool has(const std::string& name);
    /// A new tree from the template, or nullptr (logged once) for an unknown name.
    static std::unique_ptr<Node> instantiate(const std::string& name);
    template <class T>
    static std::unique_ptr<T> instantiate_as(const std::string& name) {
        std::unique_ptr<Node> n = instantiate(name);
        if (auto* t = node_cast<T>(n.get())) {
            n.release();
            return std::unique_ptr<T>(t);
        }
        return nullptr;
    }
    /// Registered names in sorted order.
    static std::vector<std::string> names();
};

}  // namespace kv
