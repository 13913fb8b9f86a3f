// The game's entry point: options, window, platform services, the scene
// tree and the frame loop.
#include <SDL.h>
#include <dlfcn.h>
#include <link.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/AppOptions.h"
#include "app/GameStart.h"
#include "app/ScriptedInput.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/input/ScreenKeyboard.h"
#include "engine/io/DataDirLock.h"
#include "engine/io/FileSystem.h"
#include "engine/io/UserDataDir.h"
#include "engine/platform/BrowserPage.h"
#include "engine/platform/DesktopPlatform.h"
#include "engine/platform/FrameLoop.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/render/RasterDiskCache.h"
#include "engine/render/Renderer.h"
#include "engine/render/Starfield.h"
#include "engine/render/Window.h"
#include "engine/scene/SceneTree.h"
#include "engine/ui/GuiInput.h"
#include "game/Global/Global.h"

#if defined(__SANITIZE_ADDRESS__)
// Leak checking in sanitizer builds: system display and GL libraries keep
// some memory until exit by design. Naming them here keeps a clean run
// clean without a suppressions file.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus\nleak:libX11\nleak:libGL\nleak:libGLX\nleak:libEGL\nleak:_dri\n"
           "leak:libLLVM\nleak:libfontconfig\nleak:libpulse\nleak:libasound\n";
}
extern "C" const char* __lsan_default_options() {
    return "print_suppressions=0";
}
#endif

namespace {

#if defined(__SANITIZE_ADDRESS__)
// The GL driver is unloaded when the window closes, after which the leak
// checker cannot tell whose memory it was; keep every loaded library resident.
void pin_loaded_libraries() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            if (info->dlpi_name && info->dlpi_name[0] != '\0') {
                dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            }
            return 0;
        },
        nullptr);
}
#else
void pin_loaded_libraries() {}
#endif

constexpr double FRAME_SECONDS = 1.0 / 60.0;

/// Everything one frame of the game needs; `run_frame` advances it by one frame.
struct GameLoop {
    const kv::AppOptions& options;
    kv::Window& window;
    kv::SceneTree& tree;
    kv::ScriptedInput& script;
    std::optional<kv::FakeClock>& frame_clock;
    long frame = 0;
    Uint64 last = SDL_GetPerformanceCounter();
    double freq = static_cast<double>(SDL_GetPerformanceFrequency());
};

/// One frame: events, scripted input, the tree's step, and the frame pacing. False
/// once the game should stop (quit asked for, or the frames asked for are done).
bool run_frame(GameLoop& loop) {
    if (loop.options.frames != 0 && loop.frame >= loop.options.frames) {
        return false;
    }
    loop.window.poll_events(loop.tree);
    if (loop.window.is_quit_requested() || kv::Platform::current().is_quit_requested()) {
        return false;
    }
    loop.script.feed(loop.tree, loop.frame);
    double dt = FRAME_SECONDS;
    if (!loop.options.headless) {
        Uint64 now = SDL_GetPerformanceCounter();
        dt = std::clamp((now - loop.last) / loop.freq, 0.0, 0.1);
        loop.last = now;
        if (loop.frame == 0) {
            dt = FRAME_SECONDS;
        }
    }
    if (loop.frame_clock) {
        loop.frame_clock->advance_seconds(dt);
    }
    Uint64 started = SDL_GetPerformanceCounter();
    loop.tree.step(dt);
    if (!loop.options.headless && !kv::FrameLoop::is_paced_by_browser()) {
        // Without vsync (or while hidden) keep to about 60 frames a second.
        double spent = (SDL_GetPerformanceCounter() - started) / loop.freq;
        if (spent < FRAME_SECONDS - 0.001) {
            SDL_Delay(static_cast<Uint32>((FRAME_SECONDS - spent) * 1000.0));
        }
    }
    ++loop.frame;
    return true;
}

/// True when SDL could only offer a window nobody can see (no display).
bool no_visible_display() {
    const char* driver = SDL_GetCurrentVideoDriver();
    const std::string name = driver ? driver : "";
    return name.empty() || name == "dummy" || name == "offscreen" || name == "evdev";
}

// noexcept: in a browser FrameLoop::run never returns and the frames keep using
// this function's locals, so no exception landing pad may sit between main and
// the loop (one would free this stack frame on the way out).
int run(const kv::AppOptions& options) noexcept {
    // Bad input stops the run before it touches the data folder or opens a window.
    kv::ScriptedInput script;
    std::string bad_input;
    if (!options.input.empty() && !script.load(options.input, bad_input)) {
        std::fprintf(stderr, "kelvora: %s\n", bad_input.c_str());
        return 2;
    }
    if (!options.data_dir.empty()) {
        kv::UserDataDir::set_override(options.data_dir);
    }
    // The game owns its data folder for the whole run: a second game or a tool saving into
    // it would overwrite this run's progress with its own.
    std::string busy;
    auto data_lock =
        kv::DataDirLock::acquire(kv::UserDataDir::path(), kv::DataDirLock::DEFAULT_WAIT, busy);
    if (!data_lock) {
        std::fprintf(stderr, "kelvora: %s; close it and start again\n", busy.c_str());
        return 1;
    }
#ifndef __EMSCRIPTEN__
    // Pictures painted at start are kept for the next start (not in the browser, whose
    // storage is copied whole at every save).
    kv::RasterDiskCache::get().set_folder(kv::join_path(kv::UserDataDir::path(), "cache"));
#endif
    std::unique_ptr<kv::Global> early_global = kv::GameStart::prepare();
    kv::WindowOptions wo;
    wo.size = options.window;
    wo.headless = options.headless;
    kv::Window window(wo);
    pin_loaded_libraries();
    if (!options.headless && (!window.is_open() || no_visible_display())) {
        std::fprintf(stderr,
                     "kelvora: no display to open a window on; use --headless, or run it "
                     "under xvfb-run\n");
        return 1;
    }
    if (!window.is_open()) {
        std::fprintf(stderr, "kelvora: cannot open a window (see the log above)\n");
        return 1;
    }
    std::unique_ptr<kv::Platform> platform;
    if (options.headless) {
        platform = std::make_unique<kv::HeadlessPlatform>(&window);
    } else {
        platform = std::make_unique<kv::DesktopPlatform>(window);
    }
    kv::Platform::install(platform.get());
    kv::ScreenKeyboard::set_hook([&](bool shown) {
        shown ? kv::Platform::current().show_keyboard() : kv::Platform::current().hide_keyboard();
    });
    // Headless runs mix into SDL's silent driver (unless told otherwise), like the window
    // driver. The sounds themselves are read from the asset folder when first played.
    if (options.headless) {
        setenv("SDL_AUDIODRIVER", "dummy", 0);
    }
    kv::AudioDevice::get().open();

    // A headless run is deterministic: the clock the game reads (flight time, countdowns)
    // advances exactly one frame per frame, however fast or slow the machine draws.
    std::optional<kv::FakeClock> frame_clock;
    if (options.headless) {
        kv::SystemClock system;
        frame_clock.emplace(0, system.unix_time());
        frame_clock->set_local_datetime(system.local_datetime());
    }

    int rc = 0;
    {
        kv::SceneTree tree;
        kv::GuiInput::install(tree);
        kv::BrowserPage::attach(&tree);
        kv::Renderer renderer(window);
        renderer.attach(tree);
        // The save key is still being derived on a worker (see GameStart::prepare): meanwhile
        // the backdrop the first screen stands on is painted, or read back, and uploaded.
        kv::Starfield::paint_ahead(renderer, kv::Global::fit_window(window.get_size()).size);

        std::string error;
        if (!kv::GameStart::start(tree, options, std::move(early_global), error)) {
            // Scripts must see the failure: a level that cannot be played is bad input.
            std::fprintf(stderr, "kelvora: %s\n", error.c_str());
            rc = 2;
        }
        if (rc == 0) {
            GameLoop loop{options, window, tree, script, frame_clock};
            kv::FrameLoop::run([&] { return run_frame(loop); });
            if (!options.screenshot.empty()) {
                std::string why;
                if (window.save_screenshot(options.screenshot, &why)) {
                    kv::log_info("kelvora: wrote {} ({}x{})", options.screenshot,
                                 window.get_size().width, window.get_size().height);
                } else {
                    std::fprintf(stderr, "kelvora: the screenshot %s was not written: %s\n",
                                 options.screenshot.c_str(), why.c_str());
                    rc = 1;
                }
            }
        }
        kv::BrowserPage::attach(nullptr);
    }
    kv::AudioDevice::get().close_at_exit();
    kv::ScreenKeyboard::set_hook(nullptr);
    kv::Platform::install(nullptr);
    return rc;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto options = kv::AppOptions::parse(args, error);
    if (!options) {
        std::fprintf(stderr, "kelvora: %s\n%s", error.c_str(), kv::AppOptions::usage().c_str());
        return 2;
    }
    if (options->show_help) {
        std::printf("%s", kv::AppOptions::usage().c_str());
        return 0;
    }
    int rc = run(*options);
    // All of SDL but the sound output, which was left to the system (see close_at_exit).
    SDL_QuitSubSystem(SDL_WasInit(SDL_INIT_EVERYTHING) & ~SDL_INIT_AUDIO);
    return rc;
}
