#pragma once

#include <string>

namespace kv {

struct InputEvent;

/// What Global and the levels ask of the developer tools (debug builds). The tools
/// themselves (DeveloperTools) record hints from levels, so they sit above them and
/// reach Global through Global::make_developer_tools.
class DeveloperHooks {
  public:
    virtual ~DeveloperHooks() = default;

    /// A key no control took.
    virtual void on_key(const InputEvent& event) = 0;
    /// Every pointer event.
    virtual void on_pointer(const InputEvent& event) = 0;
    /// Once per tick, while one of the tools turned the per-tick work on.
    virtual void physics_tick() = 0;
    /// Shows `text` over everything for `duration` seconds.
    virtual void show_message(const std::string& text, bool fullscreen, double duration) = 0;
    /// Where the hint of level `level` of group `group` is recorded.
    virtual std::string hint_path(const std::string& group, const std::string& level) const = 0;
};

}  // namespace kv
