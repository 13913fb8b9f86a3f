#include "engine/platform/FrameLoop.h"

#include <algorithm>
#include <chrono>
#include <thread>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// The page reads these to know that the game draws (and how soon it did).
EM_JS(void, kv_web_frame_done, (), {
    Module.kvFrames = (Module.kvFrames | 0) + 1;
    if (Module.kvFrames == 1) {
        Module.kvFirstFrameMs = performance.now();
        if (Module.onFirstFrame) {
            Module.onFirstFrame();
        }
    }
});
#endif

namespace kv {

namespace {

using Clock = std::chrono::steady_clock;

/// The length of each frame, measured from the start of one to the start of the next.
class FrameTimer {
  public:
    explicit FrameTimer(FrameLoop::Pacing pacing) : pacing_(pacing) {}

    /// The length of the frame starting now.
    double next() {
        const Clock::time_point now = Clock::now();
        double dt = FrameLoop::FRAME_SECONDS;
        if (pacing_ == FrameLoop::Pacing::RealTime && frames_ > 0) {
            dt = std::clamp(std::chrono::duration<double>(now - started_).count(), 0.0, 0.1);
        }
        started_ = now;
        ++frames_;
        return dt;
    }
    /// Sleeps out the rest of a real-time frame that took less than 1/60 s.
    void rest() const {
        if (pacing_ != FrameLoop::Pacing::RealTime) {
            return;
        }
        const double spent = std::chrono::duration<double>(Clock::now() - started_).count();
        if (spent < FrameLoop::FRAME_SECONDS - 0.001) {
            std::this_thread::sleep_for(
                std::chrono::duration<double>(FrameLoop::FRAME_SECONDS - spent));
        }
    }

  private:
    FrameLoop::Pacing pacing_;
    Clock::time_point started_;
    long frames_ = 0;
};

}  // namespace

#ifdef __EMSCRIPTEN__
namespace {

struct BrowserFrames {
    std::function<bool(double)> frame;
    FrameTimer timer{FrameLoop::Pacing::RealTime};
};

BrowserFrames& browser_frames() {
    static BrowserFrames frames;
    return frames;
}

void run_browser_frame() {
    BrowserFrames& frames = browser_frames();
    if (!frames.frame(frames.timer.next())) {
        emscripten_cancel_main_loop();
        return;
    }
    kv_web_frame_done();
}

}  // namespace

void FrameLoop::run(Pacing pacing, std::function<bool(double dt)> frame) noexcept {
    browser_frames().frame = std::move(frame);
    browser_frames().timer = FrameTimer(pacing);
    // Returns at once, with no unwinding to the browser: that would pass the callers'
    // exception landing pads, which free what the frames go on using.
    emscripten_set_main_loop(run_browser_frame, 0, 0);
}
#else
void FrameLoop::run(Pacing pacing, std::function<bool(double dt)> frame) noexcept {
    FrameTimer timer(pacing);
    while (frame(timer.next())) {
        timer.rest();
    }
}
#endif

}  // namespace kv
