// Frame cost of the menu screens while a finger drags, with the software
// renderer at phone sizes: level selection's pages must follow the finger at
// 60 frames a second (16.7 ms a frame, everything included).
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/Clock.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/render/Assets.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneTree.h"
#include "engine/ui/GuiInput.h"
#include "game/GameTemplates.h"
#include "game/Global/Global.h"
#include "game/Global/UIHandler.h"
#include "game/Levels/LevelBuilder.h"

namespace {

struct Game {
    kv::Window window;
    // As `kelvora --headless`: the platform reports this window, so the game fits its design
    // size to the window's shape (720x1560 at 1080x2340) instead of stretching 720x1280.
    kv::HeadlessPlatform platform{&window};
    kv::SceneTree tree;
    kv::Renderer renderer;
    kv::FakeClock clock;
    kv::UIHandler* ui = nullptr;
    std::filesystem::path data = std::filesystem::temp_directory_path() / "kelvora-bench-menus";

    explicit Game(kv::PixelSize size, const std::string& level = "")
        : window([&] {
              kv::WindowOptions wo;
              wo.headless = true;
              wo.size = size;
              return wo;
          }()),
          renderer(window) {
        kv::Platform::install(&platform);
        renderer.attach(tree);
        kv::register_game_templates();
        kv::LevelBuilder::register_built_in_levels();
        kv::GuiInput::install(tree);
        kv::SaveOptions options;
        options.data_dir = data.string();
        kv::Global::start(tree, options);
        if (!level.empty()) {
            // As `kelvora --level`: the level in the root before the interface starts.
            kv::LevelBuildResult built = kv::LevelBuilder::build_from_file(level);
            if (built.ok()) {
                built.level->set_name("Level");
                tree.get_root()->add_child(std::move(built.level));
            }
        }
        ui = kv::UIHandler::start(tree);
        frames(3);
    }
    ~Game() {
        std::filesystem::remove_all(data);
        kv::Platform::install(nullptr);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            clock.advance_seconds(1.0 / 60.0);
            tree.step(1.0 / 60.0);
        }
    }
};

// One frame of level selection with a finger dragging the pages back and forth.
void BM_LevelsDragFrame(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    Game g({static_cast<int>(state.range(0)), static_cast<int>(state.range(1))});
    g.ui->run_levels_window(false, "0");
    g.frames(3);
    g.tree.push_input(kv::InputEvent::touch_press({600.0f, 700.0f}));
    g.frames(1);
    int i = 0;
    for (auto _ : state) {
        const float x = 600.0f - 500.0f * static_cast<float>(std::fabs(std::sin(i++ * 0.05)));
        g.tree.push_input(kv::InputEvent::touch_drag({x, 700.0f}));
        g.clock.advance_seconds(1.0 / 60.0);
        g.tree.step(1.0 / 60.0);
    }
}
BENCHMARK(BM_LevelsDragFrame)->Args({720, 1280})->Args({1080, 2340})->Unit(benchmark::kMillisecond);

// One frame of the shop with a finger dragging its list up and down.
void BM_ShopDragFrame(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    Game g({720, 1280});
    g.ui->show_store_popup();
    g.frames(40);
    g.tree.push_input(kv::InputEvent::touch_press({360.0f, 1100.0f}));
    g.frames(1);
    int i = 0;
    for (auto _ : state) {
        const float y = 1100.0f - 600.0f * static_cast<float>(std::fabs(std::sin(i++ * 0.05)));
        g.tree.push_input(kv::InputEvent::touch_drag({360.0f, y}));
        g.clock.advance_seconds(1.0 / 60.0);
        g.tree.step(1.0 / 60.0);
    }
}
BENCHMARK(BM_ShopDragFrame)->Unit(benchmark::kMillisecond);

// One frame of the sample level while the craft waits on its launch pad.
void BM_SampleLevelFrame(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    Game g({720, 1280}, kv::Assets::path("levels/sample.json"));
    if (!g.tree.get_root()->get_node_or_null("Level")) {
        state.SkipWithError("the sample level did not build");
        return;
    }
    g.frames(60);
    for (auto _ : state) {
        g.clock.advance_seconds(1.0 / 60.0);
        g.tree.step(1.0 / 60.0);
    }
    state.SetLabel("a level frame at 720x1280; goal <= 0.5 ms");
}
BENCHMARK(BM_SampleLevelFrame)->Unit(benchmark::kMillisecond);

}  // namespace
