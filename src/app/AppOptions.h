#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/render/Window.h"

namespace kv {

/// The `kelvora` command line. Every flag is optional.
struct AppOptions {
    enum class Ads { None, Test };

    bool headless = false;
    /// Quit after this many frames; 0 = run until closed.
    long frames = 0;
    std::string screenshot;  ///< PNG of the last frame, written at exit
    std::string data_dir;    ///< user-data directory; empty = the platform's preference path
    std::string level;       ///< start on this level document
    std::string input;       ///< scripted input file (one JSON event per line)
    /// Window size in pixels; 0 × 0 = the default.
    PixelSize window;
    Ads ads = Ads::None;
    bool show_help = false;

    /// Parses argv; on a bad flag returns nothing and sets `error` to a one-line message.
    static std::optional<AppOptions> parse(const std::vector<std::string>& args,
                                           std::string& error);
    static std::string usage();
};

}  // namespace kv
