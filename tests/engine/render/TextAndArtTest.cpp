/*
 * Checks text and SVG pictures by drawing them through the fixture and reading pixels back, and
 * checks text layout and picture naming directly. The usual path is to add a node to the tree,
 * call frame(), then compare single pixels or the bounds of the bright area with positions worked
 * out by hand. Expected positions depend on the scale between design size and window size, and on
 * whether a sprite is centred on its position. Log lines are gathered in a static list that a test
 * must clear before it installs the sink.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/Canvas.h"
#include "engine/render/RenderFixture.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextMetrics.h"

namespace kv::test {

namespace {

// A function-local static, because the sink below is a plain function and has no object in which
// to keep the lines.
std::vector<std::string>& captured_logs() {
    static std::vector<std::string> lines;
    return lines;
}

void capture_sink(LogLevel, std::string_view message) {
    // Copies the text, since the string_view need not outlive the call.
    captured_logs().emplace_back(message);
}

struct TextItem : Node2D {
    Rect2 box;
    std::string text;
    TextStyle style;
    void _draw(Canvas& c) override { c.draw_text(box, text, style); }
};

// Bounding box of the pixels brighter than the background.
Rect2 bright_bounds(const Image& img, Rect2 area) {
    // The start values are inverted, so the first bright pixel sets all four bounds, and x1 stays
    // at -1 if there is none.
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
    for (int y = static_cast<int>(area.position.y); y < static_cast<int>(area.end().y); ++y) {
        for (int x = static_cast<int>(area.position.x); x < static_cast<int>(area.end().x); ++x) {
            Pixel p = img.get_pixel(x, y);
            // The channel sum runs from 0 to 765. White text counts, and so do its half-covered
            // edge pixels at about 382, while a pure red pixel at 255 does not.
            if (p.r + p.g + p.b > 300) {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
        }
    }
    if (x1 < 0) {
        return {};
    }
    // Both ends are inclusive, hence the + 1: bright columns 10 to 12 give a width of 3.
    return {static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(x1 - x0 + 1),
            static_cast<float>(y1 - y0 + 1)};
}

class TextAndArtTest : public RenderFixture {};

}  // namespace

TEST_F(TextAndArtTest, TextDrawsInsideItsMeasuredBoxWithTheChosenAlignment) {
    auto* t = tree->get_root()->make_child<TextItem>();
    t->text = "Kelvora";
    t->style.size = 60;
    t->style.align = HAlign::Center;
    // The box spans x from 100 to 600, so its middle is 350. Its height of 0 does not keep the
    // text from being drawn.
    t->box = {100, 200, 500, 0};
    Vec2 size = TextMetrics::measure(t->text, t->style);
    ASSERT_GT(size.x, 100);
    ASSERT_GT(size.y, 50);

    Image img = frame();
    Rect2 ink = bright_bounds(img, {0, 150, 720, 200});
    ASSERT_GT(ink.size.x, 0) << "no text drawn";
    // Centred in the box: the ink's middle is the box's middle, and it fits the measure.
    EXPECT_NEAR(ink.center().x, 350, 6);
    EXPECT_LE(ink.size.x, size.x + 2);
    EXPECT_GT(ink.size.x, size.x * 0.8f);
    // Ink must start no higher than the box top at y = 200; the one-unit slack here and below
    // covers antialiased edges.
    EXPECT_GE(ink.position.y, 200 - 1);
    EXPECT_LE(ink.end().y, 200 + size.y + 1);

    // Only the style changes between the two frames, so the second one also shows that the item is
    // drawn again. Right alignment puts the ink's end at 100 + 500 = 600.
    t->style.align = HAlign::Right;
    img = frame();
    ink = bright_bounds(img, {0, 150, 720, 200});
    EXPECT_NEAR(ink.end().x, 600, 6);
}

TEST_F(TextAndArtTest, WrappingBreaksLinesToTheWidth) {
    TextStyle style;
    style.size = 40;
    style.wrap = true;
    std::string text = "Drag the craft away from its start and let it fly";
    float one_line = TextMetrics::line_width(text, 40);
    // A third of the one-line width needs at least three lines, because breaking at words cannot
    // fill each line perfectly.
    auto lines = TextMetrics::layout_lines(text, 40, one_line / 3);
    ASSERT_GE(lines.size(), 3u);
    for (const auto& l : lines) {
        EXPECT_LE(TextMetrics::line_width(l, 40), one_line / 3 + 0.5f) << l;
    }
    // With a width of 0 only the newline breaks the text, so two lines come back.
    EXPECT_EQ(TextMetrics::layout_lines("a\nb", 40, 0).size(), 2u);
    // One very long word still fits, cut between characters.
    auto cut = TextMetrics::layout_lines("Supercalifragilistic", 40, 80);
    EXPECT_GT(cut.size(), 1u);
    Vec2 block = TextMetrics::measure(text, style, one_line / 3);
    EXPECT_NEAR(block.y, TextMetrics::line_height(40) * static_cast<float>(lines.size()), 0.01);
}

TEST_F(TextAndArtTest, OutlineSurroundsTheGlyphs) {
    auto* t = tree->get_root()->make_child<TextItem>();
    t->text = "I";
    t->style.size = 80;
    t->style.color = Color{0, 0, 0, 1};  // black on black: only the outline shows
    t->style.outline_size = 4;
    t->style.outline_color = Color{1, 1, 1, 1};
    t->box = {300, 300, 0, 0};
    Image img = frame();
    // The search area starts 50 units above and to the left of the box, so an outline reaching
    // outside the glyph is still found.
    Rect2 ink = bright_bounds(img, {250, 250, 200, 200});
    EXPECT_GT(ink.size.x, 6);
}

TEST(AssetNames, PictureNamesMapToArtByConvention) {
    struct Case {
        std::string name;
        std::string file;
    };
    // An "Assets/Imgs/" prefix becomes "art/" and .png becomes .svg, with subfolders kept. A name
    // already under art/ passes unchanged. Names that climb with "..", absolute paths and the
    // empty name all map to an empty string.
    const Case cases[] = {
        {"Assets/Imgs/golden_star.png", "art/golden_star.svg"},
        {"Assets/Imgs/Buttons/play_normal.png", "art/Buttons/play_normal.svg"},
        {"Assets/Imgs/LevelGroups/0.png", "art/LevelGroups/0.svg"},
        {"art/engine/planet.svg", "art/engine/planet.svg"},
        {"Assets/Imgs/../../secret.png", ""},
        {"/etc/passwd", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Assets::picture_file(c.name), c.file) << c.name;
    }
    // An alias takes precedence over the naming rule, which would have given art/logo.svg.
    Assets::add_alias("Assets/Imgs/logo.png", "art/engine/planet.svg");
    EXPECT_EQ(Assets::picture_file("Assets/Imgs/logo.png"), "art/engine/planet.svg");
    // This is a plain TEST without the fixture's TearDown, so it has to remove its alias itself.
    Assets::clear_aliases();
    EXPECT_TRUE(Texture::exists("art/engine/planet.svg"));
    EXPECT_FALSE(Texture::exists("Assets/Imgs/no_such_picture.png"));
}

TEST_F(TextAndArtTest, SvgArtIsRasterisedAtItsNaturalSizeTimesTheWindowScale) {
    add_svg("Assets/Imgs/Test/square.png",
            R"(<svg xmlns="http://www.w3.org/2000/svg" width="80" height="40" viewBox="0 0 80 40">)"
            R"(<rect x="0" y="0" width="40" height="40" fill="#ff0000"/>)"
            R"(<rect x="40" y="0" width="40" height="40" fill="#0000ff"/></svg>)");
    // Opening again replaces the window and tree but leaves aliases alone, so the SVG added above
    // can still be found.
    open({1440, 2560}, {720, 1280});  // two pixels per design unit
    auto* s = tree->get_root()->make_child<Sprite>("S", "Assets/Imgs/Test/square.png");
    ASSERT_FALSE(s->get_texture()->is_placeholder());
    EXPECT_EQ(s->get_texture()->get_size(), (Vec2{80, 40}));
    // The sprite is centred here, so its 80 units span x from 60 to 140, red up to 100 and blue
    // after it. The samples at 70, 130 and 142 fall in red, in blue and just past the edge; each
    // is doubled to get window pixels.
    s->set_position({100, 100});
    Image img = frame();
    EXPECT_PRED2(near, img.get_pixel(2 * 70, 2 * 100), RED);
    EXPECT_PRED2(near, img.get_pixel(2 * 130, 2 * 100), BLUE);
    EXPECT_PRED2(near, img.get_pixel(2 * 142, 2 * 100), BLACK);
}

TEST_F(TextAndArtTest, SvgNaturalSizeComesFromWidthAndHeightElseTheViewBox) {
    const struct {
        const char* tag;
        Vec2 size;
    } cases[] = {
        {R"(<svg width="80" height="40">)", {80, 40}},
        {R"(<svg width = ' 12.5px ' height='7px' viewBox="0 0 1 1">)", {12.5f, 7.0f}},
        {R"(<svg stroke-width="3" width="9" height="6">)", {9, 6}},
        {R"(<svg width="2cm" height="1cm" viewBox="-5,-5 30 20">)", {30, 20}},
        {"<svg\nwidth=\"5\"\theight=\"4\">", {5, 4}},
        {R"(<svg viewBox="0 0 64" width="10%">)", {0, 0}},
        {R"(<svg>)", {0, 0}},
    };
    int n = 0;
    for (const auto& c : cases) {
        // Each case gets its own name, so neither the texture cache nor an earlier alias can
        // answer for it.
        const std::string name = "Assets/Imgs/Test/size" + std::to_string(n++) + ".png";
        add_svg(name, std::string(c.tag) + "<rect width=\"1\" height=\"1\"/></svg>");
        auto tex = Texture::load(name);
        if (c.size.x == 0) {
            EXPECT_TRUE(tex->is_placeholder()) << c.tag;
        } else {
            EXPECT_EQ(tex->get_size(), c.size) << c.tag;
        }
    }
}

TEST_F(TextAndArtTest, GradientsInFractionsOfTheShapeRenderAsSvgMeansThem) {
    // Red at the centre fading to blue at the rim, given as fractions of the box.
    add_svg("Assets/Imgs/Test/gradient.png",
            R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100">
<defs><radialGradient id="g" cx="0.5" cy="0.5" r="0.5">
<stop offset="0" stop-color="#ff0000"/><stop offset="1" stop-color="#0000ff"/>
</radialGradient></defs><circle cx="50" cy="50" r="50" fill="url(#g)"/></svg>)svg");
    auto* s = tree->get_root()->make_child<Sprite>("S", "Assets/Imgs/Test/gradient.png");
    s->set_position({200, 200});
    Image img = frame();
    EXPECT_PRED3(near_within, img.get_pixel(200, 200), RED, 40);
    // This point lies 47 units above the centre of a circle of radius 50, so the blend is 94% blue
    // with about 15 of red left, well within the tolerance of 40.
    EXPECT_PRED3(near_within, img.get_pixel(200, 153), BLUE, 40);
}

TEST_F(TextAndArtTest, MissingPictureDrawsAPlaceholderAndLogsOnce) {
    captured_logs().clear();
    set_log_sink(capture_sink);
    auto a = Texture::load("Assets/Imgs/never_drawn_1.png");
    // Without this the second load could come from the cache, and the single log line would prove
    // nothing about repeated failures.
    Texture::clear_cache();
    auto b = Texture::load("Assets/Imgs/never_drawn_1.png");
    // The sink is taken out before the checks, so nothing logged later reaches the list.
    set_log_sink(nullptr);
    EXPECT_TRUE(a->is_placeholder());
    EXPECT_TRUE(b->is_placeholder());
    EXPECT_EQ(a->get_size(), (Vec2{64, 64}));
    int mentions = 0;
    for (const auto& l : captured_logs()) {
        mentions += l.find("never_drawn_1") != std::string::npos;
    }
    EXPECT_EQ(mentions, 1);

    auto* s = tree->get_root()->make_child<Sprite>();
    // The placeholder is still usable after the cache was cleared, because the test holds its own
    // reference.
    s->set_texture(a);
    s->set_centered(false);
    s->set_position({0, 0});
    Image img = frame();
    // A magenta/black checker of 8 × 8-unit cells.
    EXPECT_PRED2(near, img.get_pixel(4, 4), (Pixel{255, 0, 255, 255}));
    EXPECT_PRED2(near, img.get_pixel(12, 4), BLACK);
    EXPECT_PRED2(near, img.get_pixel(12, 12), (Pixel{255, 0, 255, 255}));
}

TEST_F(TextAndArtTest, ScreenshotIsWrittenUprightAtTheWindowSize) {
    // The window has half the design size, so the 100-unit square covers 50 × 50 pixels in the
    // top-left corner. A picture saved upside down would show red at (10, 630) instead of (10,
    // 10).
    open({360, 640}, {720, 1280});
    auto* s = tree->get_root()->make_child<Sprite>();
    s->set_texture(Texture::from_image(solid(100, 100, RED)));
    s->set_centered(false);
    s->set_position({0, 0});                    // top-left corner
    EXPECT_TRUE(window->capture().is_empty());  // nothing drawn yet
    frame();
    std::filesystem::create_directories(temp_dir());
    std::string path = (temp_dir() / "shot.png").string();
    ASSERT_TRUE(window->save_screenshot(path));
    auto back = Image::load(path);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->get_width(), 360);
    EXPECT_EQ(back->get_height(), 640);
    EXPECT_PRED2(near, back->get_pixel(10, 10), RED);
    EXPECT_PRED2(near, back->get_pixel(10, 630), BLACK);
    EXPECT_EQ(back->get_pixel(10, 630).a, 255);
    // The parent folder does not exist, so saving must report failure and not create it.
    EXPECT_FALSE(window->save_screenshot((temp_dir() / "no_dir" / "x.png").string()));
}

TEST_F(TextAndArtTest, ResizingTheWindowKeepsDrawingAtTheNewSize) {
    int changes = 0;
    window->size_changed.connect([&] { ++changes; });
    auto* s = tree->get_root()->make_child<Sprite>();
    s->set_texture(Texture::from_image(solid(100, 100, RED)));
    s->set_position({360, 640});
    frame();
    window->set_size({1080, 1920});
    // The signal has fired by the time set_size returns; no frame is needed in between.
    EXPECT_EQ(changes, 1);
    Image img = frame();
    ASSERT_EQ(img.get_width(), 1080);
    // The scale is now 1080 / 720 = 1.5, which moves the centre to (540, 960) and makes the square
    // 150 pixels wide. Its edge lies 75 pixels from the centre, so 80 is just outside.
    EXPECT_PRED2(near, img.get_pixel(540, 960), RED);
    EXPECT_PRED2(near, img.get_pixel(540 + 80, 960), BLACK);
}

}  // namespace kv::test
