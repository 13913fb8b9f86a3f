#pragma once

#include "engine/ui/FlickScrollContainer.h"

namespace kv {

/// The paging scroll area of level selection: pages of `PAGE_WIDTH` side by
/// side, a flick judged over the last 50 ms against 700 units a second, and
/// every swipe brought to rest on a whole page in 0.2 s. Its scroll bar is
/// never drawn. `update_scroll` is emitted when a swipe has come to rest.
class DiscretSwip : public FlickScrollContainer {
  public:
    static constexpr float PAGE_WIDTH = 720.0f;

    explicit DiscretSwip(std::string name = "DiscretSwip");

    /// Emits `update_scroll`.
    void update_scroll_now() { update_scroll.emit(); }

    sigc::signal<void()> update_scroll;
};

}  // namespace kv
