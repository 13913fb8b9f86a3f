#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "engine/render/Canvas.h"
#include "engine/render/Line2D.h"
#include "engine/render/RenderFixture.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Node2D.h"

namespace kv::test {

namespace {

// Translucent and soft-edged drawings of every kind over a bright backdrop: the
// pictures kept from the second frame on must blend exactly as the shapes did.
struct Mixed : Node2D {
    using Node2D::Node2D;
    std::string text = "Pull back and let go";
    void _draw(Canvas& canvas) override {
        canvas.draw_rect({{0, 0}, {720, 700}}, Color{0.95f, 0.8f, 0.2f, 1.0f});
        canvas.draw_rect({{20, 20}, {300, 120}}, Color{0.1f, 0.3f, 0.9f, 0.5f});
        canvas.draw_rounded_rect({{360, 20}, {300, 160}}, 30.0f, Color{0.2f, 0.1f, 0.4f, 0.6f});
        canvas.draw_circle({180, 300}, 80.0f, Color{1.0f, 1.0f, 1.0f, 0.35f});
        canvas.draw_circle({400, 300}, 6.0f, Color{0.0f, 0.5f, 0.2f, 0.8f});
        canvas.draw_arc({520, 320}, 90.0f, 0.0f, 6.0f, Color{0.0f, 0.0f, 0.0f, 0.5f}, 5.0f);
        TextStyle style;
        style.size = 40.0f;
        style.outline_size = 3.0f;
        style.shadow_offset = {0.0f, 4.0f};
        canvas.draw_text({{20, 420}, {680, 0}}, text, style);
    }
};

int worst_difference(const Image& a, const Image& b) {
    int worst = 0;
    for (int y = 0; y < a.get_height(); ++y) {
        for (int x = 0; x < a.get_width(); ++x) {
            Pixel p = a.get_pixel(x, y), q = b.get_pixel(x, y);
            worst =
                std::max({worst, std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)});
        }
    }
    return worst;
}

class PictureCacheTest : public RenderFixture {};

}  // namespace

TEST_F(PictureCacheTest, KeptPicturesLookLikeTheDrawingsTheyStandFor) {
    add_svg("Assets/Imgs/Test/glow.png",
            R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="120" height="120">
<defs><radialGradient id="g" cx="0.5" cy="0.5" r="0.5">
<stop offset="0" stop-color="#ffffff" stop-opacity="1"/>
<stop offset="1" stop-color="#ff8000" stop-opacity="0"/></radialGradient></defs>
<circle cx="60" cy="60" r="60" fill="url(#g)"/></svg>)svg");
    auto* root = tree->get_root();
    root->make_child<Mixed>("Mixed");
    auto* glow = root->make_child<Sprite>("Glow", "Assets/Imgs/Test/glow.png");
    glow->set_position({200, 600});
    glow->set_scale({1.37f, 1.37f});
    auto* turned = root->make_child<Sprite>("Turned", "Assets/Imgs/Test/glow.png");
    turned->set_position({500, 600});
    turned->set_rotation(0.6f);
    turned->set_modulate(Color{1.0f, 0.5f, 0.5f, 0.7f});
    auto* line = root->make_child<Line2D>("Line");
    line->set_points({{40, 520}, {300, 560}, {680, 500}});
    line->set_width(8.0f);
    line->set_default_color(Color{0.2f, 1.0f, 0.6f, 0.55f});

    const Image direct = frame();  // first sight: drawn as shapes
    frame();                       // second sight: painted into pictures
    const Image kept = frame();    // from pictures
    EXPECT_LE(worst_difference(direct, kept), 2);
}

TEST_F(PictureCacheTest, ChangedDrawingsMovesAndClipsShowAtOnce) {
    auto* mixed = tree->get_root()->make_child<Mixed>("Mixed");
    frame();
    frame();
    const Image before = frame();
    // New text: the next frame shows it (drawn directly, not the old picture).
    mixed->text = "Fly to the target";
    const Image changed = frame();
    EXPECT_GT(worst_difference(before, changed), 100);

    // Moving by whole pixels moves the picture and leaves the rest as it was.
    mixed->set_position({0, 100});
    frame();
    const Image moved = frame();
    EXPECT_PRED2(near, moved.get_pixel(100, 150), (Pixel{140, 160, 160, 255}));
    EXPECT_PRED2(near, moved.get_pixel(100, 60), BLACK);
}

}  // namespace kv::test
