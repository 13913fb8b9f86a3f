#pragma once

#include <functional>

namespace kv {

/// Runs the game's frames. On the desktop a plain loop; in a browser one frame
/// per animation frame, handing control back to the browser in between, so the
/// page stays responsive (there `run` never returns to its caller).
class FrameLoop {
  public:
    /// Calls `frame` until it returns false.
    static void run(std::function<bool()> frame) noexcept;
    /// True where the browser paces the frames (the game must not sleep between them).
    static bool is_paced_by_browser();
};

}  // namespace kv
