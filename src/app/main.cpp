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
#include "app/FirstScene.h"
#include "app/ScriptedInput.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/SoundLibrary.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/input/ScreenKeyboard.h"
#include "engine/io/DataDirLock.h"
#include "engine/io/UserDataDir.h"
#include "engine/platform/DesktopPlatform.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/scene/SceneTree.h"
#include "engine/ui/GuiInput.h"
#include "game/Global/Ads.h"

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
constexpr float DESIGN_WIDTH = 720.0f;

// Until the game's own fitting takes over: a fixed width, the height following the window.
void fit_design_size(kv::SceneTree& tree, kv::PixelSize px) {
    if (px.width <= 0 || px.height <= 0) {
        return;
    }
    tree.set_design_size({DESIGN_WIDTH, DESIGN_WIDTH * static_cast<float>(px.height) /
                                            static_cast<float>(px.width)});
}

int run(const kv::AppOptions& options) {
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
    kv::WindowOptions wo;
    wo.size = options.window;
    wo.headless = options.headless;
    kv::Window window(wo);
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
    // The game's sounds are synthesised once at start, not at their first play. Headless
    // runs mix into SDL's silent driver (unless told otherwise), like the window driver.
    if (options.headless) {
        setenv("SDL_AUDIODRIVER", "dummy", 0);
    }
    kv::SoundLibrary::get().preload();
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
        kv::Renderer renderer(window);
        renderer.attach(tree);
        pin_loaded_libraries();
        fit_design_size(tree, window.get_size());
        sigc::connection refit = platform->window_size_changed.connect(
            [&] { fit_design_size(tree, window.get_size()); });

        kv::ScriptedInput script;
        if (!options.input.empty() && !script.load(options.input)) {
            rc = 1;
        }
        if (rc == 0) {
            kv::Ads::start(tree, options.ads == kv::AppOptions::Ads::Test ? "test" : "none");
            tree.get_root()->add_child_node(kv::make_first_scene(options));

            Uint64 last = SDL_GetPerformanceCounter();
            const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
            for (long frame = 0; options.frames == 0 || frame < options.frames; ++frame) {
                window.poll_events(tree);
                if (window.is_quit_requested()) {
                    break;
                }
                script.feed(tree, frame);
                double dt = FRAME_SECONDS;
                if (!options.headless) {
                    Uint64 now = SDL_GetPerformanceCounter();
                    dt = std::clamp((now - last) / freq, 0.0, 0.1);
                    last = now;
                    if (frame == 0) {
                        dt = FRAME_SECONDS;
                    }
                }
                if (frame_clock) {
                    frame_clock->advance_seconds(dt);
                }
                Uint64 started = SDL_GetPerformanceCounter();
                tree.step(dt);
                if (!options.headless) {
                    // Without vsync (or while hidden) keep to about 60 frames a second.
                    double spent = (SDL_GetPerformanceCounter() - started) / freq;
                    if (spent < FRAME_SECONDS - 0.001) {
                        SDL_Delay(static_cast<Uint32>((FRAME_SECONDS - spent) * 1000.0));
                    }
                }
            }
            if (!options.screenshot.empty()) {
                if (window.save_screenshot(options.screenshot)) {
                    kv::log_info("kelvora: wrote {} ({}x{})", options.screenshot,
                                 window.get_size().width, window.get_size().height);
                } else {
                    rc = 1;
                }
            }
        }
        refit.disconnect();
    }
    kv::AudioDevice::get().close();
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
    SDL_Quit();
    return rc;
}
