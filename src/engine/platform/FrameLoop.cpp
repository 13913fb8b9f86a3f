#include "engine/platform/FrameLoop.h"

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

#ifdef __EMSCRIPTEN__
namespace {

std::function<bool()>& browser_frame() {
    static std::function<bool()> frame;
    return frame;
}

void run_browser_frame() {
    if (!browser_frame()()) {
        emscripten_cancel_main_loop();
        return;
    }
    kv_web_frame_done();
}

}  // namespace

void FrameLoop::run(std::function<bool()> frame) noexcept {
    browser_frame() = std::move(frame);
    // Never returns: the caller's stack (and what lives on it) stays for the frames.
    emscripten_set_main_loop(run_browser_frame, 0, 1);
}

bool FrameLoop::is_paced_by_browser() {
    return true;
}
#else
void FrameLoop::run(std::function<bool()> frame) noexcept {
    while (frame()) {
    }
}

bool FrameLoop::is_paced_by_browser() {
    return false;
}
#endif

}  // namespace kv
