#pragma once

#include <functional>

namespace kv {

/// Runs the game's frames and times them. On the desktop a plain loop; in a browser
/// one frame per animation frame, handing control back to the browser in between, so
/// the page stays responsive (there `run` returns at once and the frames follow it).
class FrameLoop {
  public:
    static constexpr double FRAME_SECONDS = 1.0 / 60.0;
    /// Whether `run` returns only after the last frame (the desktop); in a browser it
    /// returns at once, so what the frames use must outlive its caller.
#ifdef __EMSCRIPTEN__
    static constexpr bool RETURNS_WHEN_DONE = false;
#else
    static constexpr bool RETURNS_WHEN_DONE = true;
#endif

    enum class Pacing {
        /// Every frame is 1/60 s long and the next follows at once (headless runs are
        /// deterministic however fast or slow the machine draws).
        Fixed,
        /// A frame is as long as the time since the previous one (at most 0.1 s; the first
        /// 1/60 s). Without vsync (or while hidden) the loop sleeps to keep about 60
        /// frames a second; a browser paces the frames itself.
        RealTime,
    };

    /// Calls `frame` with each frame's length in seconds until it returns false.
    static void run(Pacing pacing, std::function<bool(double dt)> frame) noexcept;
};

}  // namespace kv
