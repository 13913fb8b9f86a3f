#include "app/GameRun.h"

#include <dlfcn.h>
#include <link.h>

#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "app/GameStart.h"
#include "app/RunObjects.h"
#include "app/ScriptedInput.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/input/ScreenKeyboard.h"
#include "engine/io/DataDirLock.h"
#include "engine/io/FileSystem.h"
#include "engine/io/UserDataDir.h"
#include "engine/platform/BrowserPage.h"
#include "engine/platform/FrameLoop.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/platform/sdl/DesktopPlatform.h"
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

/// Everything one frame of the game needs; `run_frame` advances it by one frame.
struct GameLoop {
    const kv::AppOptions& options;
    kv::Window& window;
    kv::SceneTree& tree;
    kv::ScriptedInput& script;
    std::optional<kv::FakeClock>& frame_clock;
    long frame = 0;
};

/// One frame `dt` seconds long: events, scripted input and the tree's step. False once
/// the game should stop (quit asked for, or the frames asked for are done).
bool run_frame(GameLoop& loop, double dt) {
    if (loop.options.frames != 0 && loop.frame >= loop.options.frames) {
        return false;
    }
    loop.window.poll_events(loop.tree);
    if (loop.window.is_quit_requested() || kv::Platform::current().is_quit_requested()) {
        return false;
    }
    loop.script.feed(loop.tree, loop.frame);
    if (loop.frame_clock) {
        loop.frame_clock->advance_seconds(dt);
    }
    loop.tree.step(dt);
    ++loop.frame;
    return true;
}

/// The run once the data folder is held (or found unholdable: `saves_refused` says why)
/// and the save key's derivation started: the window, the platform, the sound, the tree
/// and its frames.
int play(const kv::AppOptions& options, kv::ScriptedInput& script,
         std::unique_ptr<kv::Global> early_global, const std::string& saves_refused) noexcept {
    // What the frames use (see RunObjects), in the order locals would be made.
    kv::RunObjects kept;
    kv::WindowOptions wo;
    wo.size = options.window;
    wo.headless = options.headless;
    kv::Window& window = kept.make<kv::Window>(wo);
    pin_loaded_libraries();
    if (!options.headless && (!window.is_open() || !window.has_display())) {
        std::fprintf(stderr,
                     "kelvora: no display to open a window on; use --headless, or run it "
                     "under xvfb-run\n");
        return 1;
    }
    if (!window.is_open()) {
        std::fprintf(stderr, "kelvora: cannot open a window (see the log above)\n");
        return 1;
    }
    auto& platform = kept.make<std::unique_ptr<kv::Platform>>();
    if (options.headless) {
        platform = std::make_unique<kv::HeadlessPlatform>(&window);
    } else {
        platform = std::make_unique<kv::DesktopPlatform>(window);
    }
    kv::Platform::install(platform.get());
    kv::ScreenKeyboard::set_hook([&](bool shown) {
        shown ? kv::Platform::current().show_keyboard() : kv::Platform::current().hide_keyboard();
    });
    // Headless runs mix into a silent output (unless told otherwise), like the window. The
    // output opens on a worker while the game starts; the sounds themselves are read from
    // the asset folder when first played.
    if (options.headless) {
        kv::AudioDevice::get().prefer_silent_output();
    }
    kv::AudioDevice::get().open_ahead();

    // A headless run is deterministic: the clock the game reads (flight time, countdowns)
    // advances exactly one frame per frame, however fast or slow the machine draws.
    auto& frame_clock = kept.make<std::optional<kv::FakeClock>>();
    if (options.headless) {
        kv::SystemClock system;
        frame_clock.emplace(0, system.unix_time());
        frame_clock->set_local_datetime(system.local_datetime());
    }

    int rc = 0;
    {
        kv::RunObjects scene;
        kv::SceneTree& tree = scene.make<kv::SceneTree>();
        kv::GuiInput::install(tree);
        kv::BrowserPage::attach(&tree);
        kv::Renderer& renderer = scene.make<kv::Renderer>(window);
        renderer.attach(tree);
        // The save key is still being derived on a worker (see GameStart::prepare): meanwhile
        // the backdrop the first screen stands on is painted, or read back, and uploaded.
        kv::Starfield::paint_ahead(renderer, kv::Global::fit_window(window.get_size()).size);

        std::string error;
        if (!kv::GameStart::start(tree, options, std::move(early_global), saves_refused, error)) {
            // Scripts must see the failure: a level that cannot be played is bad input.
            std::fprintf(stderr, "kelvora: %s\n", error.c_str());
            rc = 2;
        }
        if (rc == 0) {
            GameLoop* loop = &scene.make<GameLoop>(options, window, tree, script, frame_clock);
            const auto pacing =
                options.headless ? kv::FrameLoop::Pacing::Fixed : kv::FrameLoop::Pacing::RealTime;
            kv::FrameLoop::run(pacing, [loop](double dt) { return run_frame(*loop, dt); });
            if (!kv::FrameLoop::RETURNS_WHEN_DONE) {
                // The frames have only begun: the page keeps everything they use.
                return 0;
            }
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
    kv::ScreenKeyboard::set_hook(nullptr);
    kv::Platform::install(nullptr);
    return rc;
}

}  // namespace

namespace kv {

int GameRun::run(const AppOptions& options) noexcept {
    // What the frames use outlives this call in a browser (see RunObjects).
    RunObjects kept;
    const AppOptions& run_options = kept.make<AppOptions>(options);
    // Bad input stops the run before it touches the data folder or opens a window.
    ScriptedInput& script = kept.make<ScriptedInput>();
    std::string bad_input;
    if (!options.input.empty() && !script.load(options.input, bad_input)) {
        std::fprintf(stderr, "kelvora: %s\n", bad_input.c_str());
        return 2;
    }
    if (!options.data_dir.empty()) {
        UserDataDir::set_override(options.data_dir);
    }
    // The game owns its data folder for the whole run: a second game or a tool saving into
    // it would overwrite this run's progress with its own.
    std::string busy;
    auto& data_lock = kept.make<std::optional<DataDirLock>>(
        DataDirLock::acquire(UserDataDir::path(), DataDirLock::DEFAULT_WAIT, busy));
    if (!data_lock) {
        std::fprintf(stderr, "kelvora: %s; close it and start again\n", busy.c_str());
        return 1;
    }
    // Pictures painted at start are kept for the next start (in a browser in its storage
    // too, beside the save: only changed files are copied there, and the page stores them
    // once the start has painted them).
    RasterDiskCache::get().set_folder(join_path(UserDataDir::path(), "cache"));
    // Without the lock the game plays on, saving nothing, and says so to the player.
    const int rc =
        play(run_options, script, GameStart::prepare(data_lock->problem()), data_lock->problem());
    if (!FrameLoop::RETURNS_WHEN_DONE) {
        return rc;
    }
    AudioDevice::get().close_at_exit();
    return rc;
}

}  // namespace kv
