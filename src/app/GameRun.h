#pragma once

#include "app/AppOptions.h"

namespace kv {

/// One run of the game as the command line asks for it: the data folder, the window,
/// the platform services, the sound output, the scene tree and the frame loop, and the
/// screenshot at the end.
class GameRun {
  public:
    /// The process's exit code: 0, 1 (no window, data folder busy, screenshot not
    /// written) or 2 (bad input: a scripted input or level that cannot be used).
    // In a browser it returns once the frames have begun; they go on from the page's event
    // loop (see FrameLoop::run).
    static int run(const AppOptions& options) noexcept;
};

}  // namespace kv
