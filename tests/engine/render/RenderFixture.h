/*
 * Gives render tests a picture to check: SetUp opens a headless window with a scene tree and a
 * renderer between them, and frame() steps the tree once and reads the window back as an Image. A
 * test may call open() again for another size, since it drops the previous three objects first.
 * Pictures can come from SVG text that add_svg writes to a per-test folder, which TearDown
 * deletes. The colour helpers compare pixels with a tolerance.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <string>

#include "engine/render/Assets.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/render/Window.h"
#include "engine/scene/SceneTree.h"

namespace kv {
// GoogleTest finds this through the argument's namespace, so it must stay in kv beside Pixel. The
// int casts print channels as numbers, not characters.
inline void PrintTo(const Pixel& p, std::ostream* os) {
    *os << "rgba(" << int(p.r) << "," << int(p.g) << "," << int(p.b) << "," << int(p.a) << ")";
}
}  // namespace kv

namespace kv::test {

/// A headless window of `size` drawing a fresh tree at `design` size.
class RenderFixture : public ::testing::Test {
  protected:
    void open(PixelSize size = {720, 1280}, Vec2 design = {720, 1280}) {
        close();
        WindowOptions wo;
        wo.size = size;
        wo.headless = true;
        window = std::make_unique<Window>(wo);
        ASSERT_TRUE(window->is_open());
        tree = std::make_unique<SceneTree>();
        tree->set_design_size(design);
        renderer = std::make_unique<Renderer>(*window);
        renderer->set_clear_color(Color{0, 0, 0, 1});
        renderer->attach(*tree);
    }

    void SetUp() override { open(); }
    void close() {
        tree.reset();
        renderer.reset();  // before the window it draws into
        window.reset();
    }
    void TearDown() override {
        close();
        // Aliases and cached textures are static and outlive the window; left in place, they could
        // answer a later test that uses the same picture name.
        Assets::clear_aliases();
        Texture::clear_cache();
        std::error_code ec;
        std::filesystem::remove_all(temp_dir(), ec);
    }

    /// Runs one frame and returns what it drew.
    Image frame() {
        tree->step(1.0 / 60.0);
        return window->capture();
    }

    std::filesystem::path temp_dir() const {
        auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        return std::filesystem::temp_directory_path() /
               (std::string("kv_render_") + info->test_suite_name() + "_" + info->name());
    }

    /// Writes an SVG and makes `picture` load it.
    void add_svg(const std::string& picture, const std::string& svg) {
        std::filesystem::create_directories(temp_dir());
        // Picture names contain slashes, so the hash gives a flat file name.
        auto path = temp_dir() / (std::to_string(std::hash<std::string>{}(picture)) + ".svg");
        // The temporary stream closes at the end of this statement, so the file is complete before
        // it can be loaded.
        std::ofstream(path) << svg;
        Assets::add_alias(picture, path.string());
    }

    std::unique_ptr<Window> window;
    std::unique_ptr<SceneTree> tree;
    std::unique_ptr<Renderer> renderer;
};

/// An image of `w` × `h` in one colour.
inline Image solid(int w, int h, Pixel p) {
    return Image(w, h, p);
}

// Compares red, green and blue one by one; alpha is ignored.
inline bool near_within(Pixel a, Pixel b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

inline bool near(Pixel a, Pixel b) {
    return near_within(a, b, 24);
}

constexpr Pixel RED{255, 0, 0, 255};
constexpr Pixel BLUE{0, 0, 255, 255};
constexpr Pixel WHITE{255, 255, 255, 255};
constexpr Pixel BLACK{0, 0, 0, 255};

}  // namespace kv::test
