#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/render/Canvas.h"
#include "engine/render/RenderFixture.h"
#include "engine/scene/Node2D.h"

namespace kv::test {

namespace {

// An opaque picture, as a backdrop is: a headless frame copies it without SDL.
TextureRef opaque_picture() {
    Image img(64, 48);
    for (int y = 0; y < img.get_height(); ++y) {
        for (int x = 0; x < img.get_width(); ++x) {
            img.set_pixel(
                x, y,
                Pixel{static_cast<std::uint8_t>(x * 4), static_cast<std::uint8_t>(y * 5), 90, 255});
        }
    }
    return Texture::from_image(std::move(img), "<opaque>");
}

// Pictures stretched, tinted, added, cut by the frame's edges and by a clip, turned, and
// as particles: the draws the canvas writes into a headless frame itself. The opaque one
// is also drawn where only SDL draws it (stretched within a clip, and in kept pictures).
struct Pictures : Node2D {
    using Node2D::Node2D;
    TextureRef glow = Texture::load("Assets/Imgs/Test/glow.png");
    TextureRef opaque = opaque_picture();
    void _draw(Canvas& canvas) override {
        canvas.draw_rect({{0, 0}, {720, 1280}}, Color{0.3f, 0.5f, 0.8f, 1.0f});
        canvas.draw_texture_rect(opaque, {{520, 300}, {64, 48}});
        canvas.draw_texture_rect(opaque, {{520, 380}, {100, 70}});
        canvas.push_clip_rect({{540, 480}, {80, 60}});
        canvas.draw_texture_rect(opaque, {{520, 470}, {130, 90}});
        canvas.pop_clip_rect();
        canvas.draw_texture_rect(glow, {{40.3f, 30.6f}, {164.4f, 97.1f}});
        canvas.draw_texture_rect(glow, {{260, 40}, {250, 250}}, false,
                                 Color{1.0f, 0.4f, 0.6f, 0.7f});
        canvas.draw_texture_rect(glow, {{-70.5f, -40.2f}, {230, 180}});
        canvas.draw_texture_rect(glow, {{610, 1190}, {200, 150}});
        canvas.push_clip_rect({{300, 400}, {200, 200}});
        canvas.draw_texture_rect(glow, {{350, 450}, {240, 90}});
        canvas.pop_clip_rect();
        canvas.set_blend_mode(BlendMode::Add);
        canvas.draw_texture_rect(glow, {{100, 600}, {300, 210}}, false,
                                 Color{0.5f, 1.0f, 0.3f, 0.8f});
        std::vector<Transform2D> at;
        std::vector<Color> tint;
        for (int i = 0; i < 12; ++i) {
            const float size = 0.3f + 0.17f * static_cast<float>(i);
            at.push_back(Transform2D::from_trs({60.0f + 53.0f * i, 900.0f + 17.0f * i},
                                               i % 4 == 3 ? 0.4f * i : 0.0f, {size, size}));
            tint.push_back(Color{1.0f, 0.9f - 0.05f * i, 0.5f, 0.3f + 0.05f * i});
        }
        canvas.draw_texture_instances(glow, {{-20, -20}, {40, 40}}, at, tint);
        canvas.set_blend_mode(BlendMode::Mix);
    }
};

class SdlCanvasTest : public RenderFixture {
  protected:
    /// The first and the third frame of Pictures (its pictures kept by then) in a window of
    /// either kind.
    std::vector<Image> draw(bool headless) {
        close();
        WindowOptions wo;
        wo.size = {720, 1280};
        wo.headless = headless;
        window = std::make_unique<Window>(wo);
        EXPECT_TRUE(window->is_open());
        tree = std::make_unique<SceneTree>();
        tree->set_design_size({720, 1280});
        renderer = std::make_unique<Renderer>(*window);
        renderer->attach(*tree);
        tree->get_root()->make_child<Pictures>("Pictures");
        std::vector<Image> frames{frame()};
        frame();
        frames.push_back(frame());
        return frames;
    }
};

}  // namespace

// A shown window leaves all drawing to SDL's software renderer; the headless frame must
// come out the same to the last bit.
TEST_F(SdlCanvasTest, HeadlessFrameIsTheFrameSdlDraws) {
    add_svg("Assets/Imgs/Test/glow.png",
            R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="120" height="90">
<defs><radialGradient id="g" cx="0.4" cy="0.5" r="0.6">
<stop offset="0" stop-color="#ffffff" stop-opacity="1"/>
<stop offset="0.5" stop-color="#30c0ff" stop-opacity="0.6"/>
<stop offset="1" stop-color="#ff8000" stop-opacity="0"/></radialGradient></defs>
<rect width="120" height="90" fill="url(#g)"/></svg>)svg");
    const std::vector<Image> sdl = draw(false);
    const std::vector<Image> own = draw(true);
    for (std::size_t f = 0; f < sdl.size(); ++f) {
        ASSERT_EQ(sdl[f].get_width(), 720);
        ASSERT_EQ(own[f].get_width(), 720);
        int different = 0;
        for (std::size_t i = 0; i < sdl[f].pixels().size(); ++i) {
            const Pixel p = sdl[f].pixels()[i], q = own[f].pixels()[i];
            different += p.r != q.r || p.g != q.g || p.b != q.b;
        }
        EXPECT_EQ(different, 0) << "frame " << f;
    }
}

}  // namespace kv::test
