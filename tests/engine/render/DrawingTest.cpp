/*
 * Draws small scenes through the engine and checks single pixels of the result for sprites, lines,
 * opacity, cameras, clip rectangles and circles. Tests that draw add nodes under the tree's root,
 * call frame() to get an image, and probe points just inside or outside an expected edge. An image
 * is a snapshot, so frame() is called again after a node changes. One test builds its own
 * SceneTree and checks the camera's transform without drawing.
 */
#include <gtest/gtest.h>

#include "engine/core/Math.h"
#include "engine/render/Camera2D.h"
#include "engine/render/Canvas.h"
#include "engine/render/Line2D.h"
#include "engine/render/RenderFixture.h"
#include "engine/render/Sprite.h"
#include "engine/scene/CanvasLayer.h"

namespace kv::test {

namespace {

// Left half red, right half blue.
Image halves(int w, int h) {
    Image img(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // The integer division puts column w / 2 in the blue half: at width 100, columns 0 to
            // 49 are red and 50 to 99 are blue.
            img.set_pixel(x, y, x < w / 2 ? RED : BLUE);
        }
    }
    return img;
}

class DrawingTest : public RenderFixture {};

}  // namespace

TEST_F(DrawingTest, SpriteIsCentredOnItsPositionAndFlips) {
    auto* s = tree->get_root()->make_child<Sprite>("S");
    s->set_texture(Texture::from_image(halves(100, 60)));
    s->set_position({300, 400});
    Image img = frame();
    // The 100 × 60 picture centred on (300, 400) covers x 250 to 350 and y 370 to 430. The first
    // two probes sit 30 pixels either side of the colour boundary, and the last two lie 10 pixels
    // beyond an edge.
    EXPECT_PRED2(near, img.get_pixel(270, 400), RED);
    EXPECT_PRED2(near, img.get_pixel(330, 400), BLUE);
    EXPECT_PRED2(near, img.get_pixel(300, 440), BLACK);  // below its 60-unit height
    EXPECT_PRED2(near, img.get_pixel(240, 400), BLACK);

    s->set_flip_h(true);
    img = frame();
    EXPECT_PRED2(near, img.get_pixel(270, 400), BLUE);
    EXPECT_PRED2(near, img.get_pixel(330, 400), RED);

    s->set_flip_h(false);
    // Uncentred, the position is the top left corner. Scaled by 2 the picture covers x 300 to 500
    // and y 400 to 520, so the probes below lie 10 pixels inside two opposite corners and 10
    // pixels outside the first.
    s->set_centered(false);
    s->set_scale({2, 2});
    img = frame();
    EXPECT_PRED2(near, img.get_pixel(310, 410), RED);
    EXPECT_PRED2(near, img.get_pixel(490, 510), BLUE);
    EXPECT_PRED2(near, img.get_pixel(290, 390), BLACK);
}

TEST_F(DrawingTest, SpriteRegionAndRotation) {
    auto* s = tree->get_root()->make_child<Sprite>("S");
    s->set_texture(Texture::from_image(halves(100, 60)));
    s->set_region(true);
    s->set_region_rect({50, 0, 50, 60});  // the blue half only
    s->set_position({200, 200});
    Image img = frame();
    // The region is 50 wide and is centred by its own size, so it covers x 175 to 225. The whole
    // texture would reach x 250, which is why black at 230 proves the cut.
    EXPECT_PRED2(near, img.get_pixel(190, 200), BLUE);
    EXPECT_PRED2(near, img.get_pixel(210, 200), BLUE);
    EXPECT_PRED2(near, img.get_pixel(230, 200), BLACK);

    // A quarter turn clockwise puts the texture's left (red) side on top.
    s->set_region(false);
    // Turned, the 100 × 60 picture covers x 170 to 230 and y 150 to 250. The probe at (160, 200)
    // would be inside it without the turn.
    s->set_rotation(static_cast<float>(PI / 2));
    img = frame();
    EXPECT_PRED2(near, img.get_pixel(200, 170), RED);
    EXPECT_PRED2(near, img.get_pixel(200, 230), BLUE);
    EXPECT_PRED2(near, img.get_pixel(160, 200), BLACK);
}

TEST_F(DrawingTest, DrawsAtDesignSizeStretchedOverTheWindow) {
    // Window pixels come first, design units second. Both axes scale by the same factor, 1080 /
    // 720 = 2340 / 1560 = 1.5, so the middle of the design area is pixel (540, 1170).
    open({1080, 2340}, {720, 1560});
    auto* s = tree->get_root()->make_child<Sprite>("S");
    s->set_texture(Texture::from_image(solid(40, 40, RED)));
    s->set_position({360, 780});  // the middle of the design area
    Image img = frame();
    ASSERT_EQ(img.get_width(), 1080);
    ASSERT_EQ(img.get_height(), 2340);
    EXPECT_PRED2(near, img.get_pixel(540, 1170), RED);
    EXPECT_PRED2(near, img.get_pixel(540 + 28, 1170), RED);  // 19 units × 1.5 px
    // The 40-unit square is 60 pixels wide, so its edge is 30 pixels from the middle: 28 is still
    // inside and 32 is outside.
    EXPECT_PRED2(near, img.get_pixel(540 + 32, 1170), BLACK);
}

TEST_F(DrawingTest, TiledLineRepeatsItsTextureAlongItsLength) {
    // One tile is 20 × 10: white on the left half, clear on the right.
    Image tile(20, 10);
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 10; ++x) {
            tile.set_pixel(x, y, WHITE);
        }
    }
    auto* line = tree->get_root()->make_child<Line2D>("L");
    // The line runs 200 units right, then 200 down. The first stretch is exactly ten tiles long,
    // so the second starts with a new tile.
    line->set_points({{100, 500}, {300, 500}, {300, 700}});
    line->set_width(10);
    line->set_default_color(colors::WHITE);
    line->set_texture(Texture::from_image(tile));
    line->set_texture_mode(Line2D::TextureMode::Tile);
    Image img = frame();
    // Tile k starts at 100 + 20k, and the probes at +5 and +15 hit the middles of its white and
    // clear halves. The loop ends before the tenth tile, x 280 to 300, which runs into the corner.
    for (int k = 0; k < 9; ++k) {
        int x = 100 + 20 * k;
        EXPECT_PRED2(near, img.get_pixel(x + 5, 500), WHITE) << "tile " << k;
        EXPECT_PRED2(near, img.get_pixel(x + 15, 500), BLACK) << "gap " << k;
    }
    // Tiles on the second segment start at y 500, 520 and so on. In the tile from 520, white runs
    // to 530 and the gap to 540, so 525 and 535 are the middles of the two halves.
    EXPECT_PRED2(near, img.get_pixel(300, 505 + 20), WHITE);  // the second segment goes on
    EXPECT_PRED2(near, img.get_pixel(300, 515 + 20), BLACK);
    EXPECT_PRED2(near, img.get_pixel(200, 510), BLACK);  // width 10: nothing 10 below
}

TEST_F(DrawingTest, LineWithoutTextureIsSolidInItsColour) {
    auto* line = tree->get_root()->make_child<Line2D>("L");
    line->set_points({{100, 100}, {400, 100}});
    line->set_width(8);
    line->set_default_color(Color{0, 1, 0, 1});
    Image img = frame();
    EXPECT_PRED2(near, img.get_pixel(250, 100), (Pixel{0, 255, 0, 255}));
    // A width of 8 reaches 4 units to each side of y 100, so 108 is clear of the line.
    EXPECT_PRED2(near, img.get_pixel(250, 108), BLACK);
}

TEST_F(DrawingTest, ZOrderLayersVisibilityAndInheritedOpacity) {
    auto* root = tree->get_root();
    auto* low = root->make_child<Sprite>("Low");
    low->set_texture(Texture::from_image(solid(50, 50, RED)));
    low->set_position({100, 100});
    // Both sprites cover the same square, so the red probe at (100, 100) passes only if z index
    // outranks tree order.
    low->set_z_index(1);
    auto* high = root->make_child<Sprite>("High");  // later in the tree but lower z
    high->set_texture(Texture::from_image(solid(50, 50, BLUE)));
    high->set_position({100, 100});
    high->set_z_index(0);

    // The layer is a canvas of its own, drawn over the world's. White therefore still covers the
    // red sprite at the same spot, even though that one has z 100 and comes later in the tree.
    auto* layer = root->make_child<CanvasLayer>("UI");
    auto* parent = layer->make_child<Node2D>("Faded");
    // The opacity is set on a parent that draws nothing itself, so it can show only through the
    // child. White at 0.5 over red keeps red at 255 and lifts green and blue from 0 to about 128.
    parent->set_modulate(Color{1, 1, 1, 0.5f});
    auto* child = parent->make_child<Sprite>("Child");
    child->set_texture(Texture::from_image(solid(50, 50, WHITE)));
    child->set_position({300, 100});
    child->set_z_index(-100);  // z only sorts within its own canvas

    auto* behind = root->make_child<Sprite>("World");
    behind->set_texture(Texture::from_image(solid(50, 50, RED)));
    behind->set_position({300, 100});
    behind->set_z_index(100);

    auto* hidden = root->make_child<Node2D>("Hidden");
    // Only the parent is hidden. The sprite below it keeps its own visible state and must still
    // not be drawn.
    hidden->hide();
    auto* under_hidden = hidden->make_child<Sprite>("X");
    under_hidden->set_texture(Texture::from_image(solid(50, 50, WHITE)));
    under_hidden->set_position({500, 100});

    Image img = frame();
    EXPECT_PRED2(near, img.get_pixel(100, 100), RED);
    // Half-opaque white over the world's red.
    EXPECT_PRED3(near_within, img.get_pixel(300, 100), (Pixel{255, 128, 128, 255}), 12);
    EXPECT_PRED2(near, img.get_pixel(500, 100), BLACK);
}

TEST_F(DrawingTest, CameraZoomShowsMoreAndMapsThePointer) {
    auto* world = tree->get_root()->make_child<Node2D>("World");
    auto* cam = world->make_child<Camera2D>("Cam");
    cam->set_position({1000, 1000});
    cam->set_zoom({2, 2});
    auto* s = world->make_child<Sprite>("S");
    s->set_texture(Texture::from_image(solid(40, 40, RED)));
    s->set_position({1200, 1000});

    // Zoom 2 halves distances: 200 world units right of the camera → 100 on screen.
    Transform2D t = cam->get_canvas_transform_for({720, 1280});
    // The camera's position lands in the middle of the 720 × 1280 view. For the second point, x is
    // 360 + 200 / 2 = 460 and y is 640 - 200 / 2 = 540.
    EXPECT_TRUE(t.xform({1000, 1000}).is_equal_approx({360, 640}));
    EXPECT_TRUE(t.xform({1200, 800}).is_equal_approx({460, 540}));
    // The camera is current although make_current() was not called here.
    EXPECT_TRUE(cam->is_current());

    Image img = frame();
    EXPECT_PRED2(near, img.get_pixel(460, 640), RED);
    EXPECT_PRED2(near, img.get_pixel(460 + 8, 640), RED);  // 40 units wide → 20 px
    EXPECT_PRED2(near, img.get_pixel(460 + 14, 640), BLACK);

    // The pointer seen from the world agrees with what is drawn.
    tree->push_input(InputEvent::mouse_motion({460, 640}));
    tree->step(1.0 / 60.0);
    // This is the drawing transform run backwards: x is 1000 + (460 - 360) × 2 = 1200, the
    // sprite's own position.
    EXPECT_TRUE(s->get_global_mouse_position().is_equal_approx({1200, 1000}, 1e-3f));

    // Without a current camera the world draws untransformed.
    cam->clear_current();
    // No frame or step runs between clearing the camera and the check, so the transform is brought
    // up to date by hand.
    Camera2D::update_canvas_transform(*tree);
    EXPECT_TRUE(tree->get_canvas_transform().xform({5, 7}).is_equal_approx({5, 7}));
}

TEST(Camera, DrivesTheCanvasTransformWithoutARenderer) {
    SceneTree tree;
    auto* cam = tree.get_root()->make_child<Camera2D>("Cam");
    cam->set_position({100, 0});
    cam->make_current();
    EXPECT_TRUE(tree.get_canvas_transform().xform({100, 0}).is_equal_approx({360, 640}));
    cam->set_zoom({2, 2});
    // The new zoom shows with no step in between: 360 + (300 - 100) / 2 = 460. The moved camera
    // further down is checked only after a step.
    EXPECT_TRUE(tree.get_canvas_transform().xform({300, 0}).is_equal_approx({460, 640}));
    cam->set_position({300, 0});
    tree.step(1.0 / 60.0);
    EXPECT_TRUE(tree.get_canvas_transform().xform({300, 0}).is_equal_approx({360, 640}));
    cam->set_zoom({0, 1});  // refused
    // One zero component refuses the whole value, so neither axis changes.
    EXPECT_EQ(cam->get_zoom(), (Vec2{2, 2}));
    auto detached = tree.get_root()->remove_child(cam);
    // Taking the current camera out of the tree puts the canvas back to the untransformed state,
    // again without a step.
    EXPECT_TRUE(tree.get_canvas_transform().xform({5, 5}).is_equal_approx({5, 5}));
}

TEST_F(DrawingTest, ClipRectangleLimitsDrawingUntilPopped) {
    struct Clipped : Node2D {
        void _draw(Canvas& c) override {
            c.push_clip_rect({100, 100, 50, 50});
            c.draw_rect({0, 0, 400, 400}, Color{1, 0, 0, 1});
            c.pop_clip_rect();
            // This square lies outside the clip rectangle and is drawn after the pop. Blue at
            // (310, 310) shows that the clip no longer applies, while the red rectangle, which
            // also spans that point, stayed cut to 100 to 150.
            c.draw_rect({300, 300, 20, 20}, Color{0, 0, 1, 1});
        }
    };
    tree->get_root()->make_child<Clipped>();
    Image img = frame();
    EXPECT_PRED2(near, img.get_pixel(120, 120), RED);
    EXPECT_PRED2(near, img.get_pixel(90, 120), BLACK);
    EXPECT_PRED2(near, img.get_pixel(160, 160), BLACK);
    EXPECT_PRED2(near, img.get_pixel(310, 310), BLUE);
}

TEST_F(DrawingTest, CirclesOfEverySizeFillTheirRadiusInTheirColour) {
    // Small ones take the disc-picture road, large ones the triangle fan.
    struct Circles : Node2D {
        void _draw(Canvas& c) override {
            c.draw_circle({100, 100}, 2.5f, Color{1, 0, 0, 1});
            c.draw_circle({200, 100}, 7.0f, Color{1, 0, 0, 1});
            c.draw_circle({300, 100}, 15.0f, Color{0, 0, 1, 1});
            c.draw_circle({400, 100}, 40.0f, Color{1, 0, 0, 1});
        }
    };
    auto* circles = tree->get_root()->make_child<Circles>();
    struct Case {
        int x;
        float r;
        Pixel colour;
    };
    const Case cases[] = {
        {100, 2.5f, RED}, {200, 7.0f, RED}, {300, 15.0f, BLUE}, {400, 40.0f, RED}};
    Image img = frame();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.r);
        // The 1.5 pixel margin keeps the probes off the edge itself: radius 2.5 gives 1 and 4,
        // radius 40 gives 38 and 41.
        const int inside = static_cast<int>(c.r - 1.5f), outside = static_cast<int>(c.r + 1.5f);
        EXPECT_PRED2(near, img.get_pixel(c.x, 100), c.colour);
        EXPECT_PRED2(near, img.get_pixel(c.x + inside, 100), c.colour);
        EXPECT_PRED2(near, img.get_pixel(c.x, 100 - inside), c.colour);
        // Pixel n spans n to n + 1, so the left probe goes one further to be as far out as the
        // lower one. For radius 2.5 at x 100, pixels 95 and 104 both span 4 to 5 units from the
        // centre.
        EXPECT_PRED2(near, img.get_pixel(c.x - outside - 1, 100), BLACK);
        EXPECT_PRED2(near, img.get_pixel(c.x, 100 + outside), BLACK);
    }

    // Half opacity from the item's modulate reaches the small ones too.
    circles->set_modulate(Color{1, 1, 1, 0.5f});
    img = frame();
    // Red at half opacity over black is 255 × 0.5, about 128. One small and one large circle are
    // probed, so both ways of drawing must apply the modulate.
    EXPECT_PRED2(near, img.get_pixel(200, 100), (Pixel{128, 0, 0, 255}));
    EXPECT_PRED2(near, img.get_pixel(400, 100), (Pixel{128, 0, 0, 255}));
}

}  // namespace kv::test
