// Cost of drawing frames with the software renderer (headless runs, tests and tools).
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdlib>

#include "engine/render/Canvas.h"
#include "engine/render/Line2D.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/Starfield.h"
#include "engine/scene/SceneTree.h"

namespace {

// The renderer is built from the window and attached to the tree, so it is declared last and
// destroyed first.
struct Scene {
    kv::Window window;
    kv::SceneTree tree;
    kv::Renderer renderer;

    // The window needs its options while the members are being initialised, hence the lambda that
    // fills them in and is called on the spot.
    explicit Scene(kv::PixelSize size)
        : window([&] {
              kv::WindowOptions wo;
              wo.headless = true;
              wo.size = size;
              return wo;
          }()),
          renderer(window) {
        // The design width stays 720 and the height follows the window's shape: 1080x2340 gives
        // 720 * 2340 / 1080 = 1560. The float factor comes first, so nothing is rounded by integer
        // division.
        tree.set_design_size({720.0f, 720.0f * size.height / size.width});
        renderer.attach(tree);
    }
};

void BM_StarfieldFrame(benchmark::State& state) {
    // Must run before the window is made. The final 0 leaves a driver already set in the
    // environment alone.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    Scene s({static_cast<int>(state.range(0)), static_cast<int>(state.range(1))});
    s.tree.get_root()->make_child<kv::Starfield>();
    // One untimed step, so the work of the first frame, such as painting the backdrop, is not
    // counted in the loop.
    s.tree.step(1.0 / 60.0);
    for (auto _ : state) {
        s.tree.step(1.0 / 60.0);
    }
}
BENCHMARK(BM_StarfieldFrame)->Args({720, 1280})->Args({1080, 2340})->Unit(benchmark::kMillisecond);

// A starfield's first frame in a look not drawn before, as at start: its backdrop is painted.
void BM_StarfieldFirstFrame(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    Scene s({720, 1280});
    auto* field = s.tree.get_root()->make_child<kv::Starfield>();
    float shade = 0.0f;
    for (auto _ : state) {
        // The shade is used as the red channel, and fmod keeps it from 0 up to just below 1.
        shade = std::fmod(shade + 0.001f, 1.0f);  // a new look each time: nothing is reused
        field->set_nebula_colors(kv::Color{shade, 0.23f, 0.66f, 0.34f},
                                 kv::Color::hex(0x137a9a, 0.26f));
        s.tree.step(1.0 / 60.0);
    }
}
BENCHMARK(BM_StarfieldFirstFrame)->Unit(benchmark::kMillisecond);

// A busy level-like frame: backdrop, 40 sprites and a 200-point tiled path.
void BM_BusyFrame(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    Scene s({720, 1280});
    auto* root = s.tree.get_root();
    root->make_child<kv::Starfield>();
    // Eight rows of five, with i / 5 as an integer division: i = 7 lands in column 2, row 1, at
    // (360, 220), and the last sprite at (660, 1060), still inside the window. Each is turned 0.1
    // rad further than the one before.
    for (int i = 0; i < 40; ++i) {
        auto* sp = root->make_child<kv::Sprite>("S", "art/engine/moon.svg");
        sp->set_position({60.0f + 150.0f * (i % 5), 80.0f + 140.0f * (i / 5)});
        sp->set_rotation(0.1f * i);
    }
    auto* path = root->make_child<kv::Line2D>("Path");
    // The points run from x = 100 to 597.5 and swing 200 px about y = 600. A full wave takes about
    // 126 points, so the path bends both ways.
    for (int i = 0; i < 200; ++i) {
        path->add_point({100.0f + 2.5f * i, 600.0f + 200.0f * std::sin(i * 0.05f)});
    }
    path->set_texture("art/engine/path_dot.svg");
    path->set_texture_mode(kv::Line2D::TextureMode::Tile);
    s.tree.step(1.0 / 60.0);
    for (auto _ : state) {
        s.tree.step(1.0 / 60.0);
    }
}
BENCHMARK(BM_BusyFrame)->Unit(benchmark::kMillisecond);

// Five wrapped, outlined paragraphs over the backdrop, as on a hint or tutorial screen.
void BM_TextFrame(benchmark::State& state) {
    // Text is drawn straight from _draw, without label nodes. The boxes are 640 px wide with 40 px
    // margins and start 220 px apart, which leaves 20 px between them; the last ends at y = 1180.
    struct Paragraphs : kv::Node2D {
        void _draw(kv::Canvas& canvas) override {
            kv::TextStyle style;
            style.size = 36.0f;
            style.wrap = true;
            style.outline_size = 2.0f;
            style.shadow_offset = {0.0f, 3.0f};
            for (int i = 0; i < 5; ++i) {
                canvas.draw_text({{40.0f, 100.0f + 220.0f * i}, {640.0f, 200.0f}},
                                 "Pull the craft back like a slingshot and let go: it flies "
                                 "under the pull of every planet on its way to the target.",
                                 style);
            }
        }
    };
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    Scene s({720, 1280});
    s.tree.get_root()->make_child<kv::Starfield>();
    s.tree.get_root()->make_child<Paragraphs>();
    s.tree.step(1.0 / 60.0);
    for (auto _ : state) {
        s.tree.step(1.0 / 60.0);
    }
}
BENCHMARK(BM_TextFrame)->Unit(benchmark::kMillisecond);

}  // namespace
