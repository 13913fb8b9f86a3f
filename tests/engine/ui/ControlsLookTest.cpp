/*
 * Draws real controls in a window and checks the captured pixels. The tree is stepped once so that
 * containers lay out, input helpers bring a control into the wanted state, and the tree is drawn,
 * presented and captured. The tests then check colours at points taken from the controls'
 * rectangles, or compare two fields pixel by pixel. Design units serve as pixel positions because
 * the window has the design size, 720 x 1280.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "UiFixture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Starfield.h"
#include "engine/render/Window.h"
#include "engine/ui/BoxContainer.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/HSlider.h"
#include "engine/ui/Label.h"
#include "engine/ui/LineEdit.h"
#include "engine/ui/OptionButton.h"
#include "engine/ui/Panel.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/ScrollContainer.h"
#include "engine/ui/TextureButton.h"
#include "engine/ui/Theme.h"

using namespace kv;
using namespace kv::test;

namespace {

/// Every control on a starfield, the way a settings card would use them.
struct Showcase : UiFixture {
    Showcase() {
        // Index 0 makes the starfield the root's first child, so that it lies behind the card.
        tree.get_root()->move_child(tree.get_root()->make_child<Starfield>(), 0);
        auto* card = layer->make_child<Panel>("Card");
        card->set_rect({60, 80, 600, 1100});
        auto* title = card->make_child<Label>("Title", "Settings");
        title->set_font_size(56);
        title->set_outline(4, Theme::get().text_outline);
        title->set_align(HAlign::Center);
        title->set_rect({0, 30, 600, 70});
        auto* col = card->make_child<VBoxContainer>("Column");
        col->set_separation(26);
        // Height 0 is enough, as the box grows to fit its children.
        col->set_rect({50, 130, 500, 0});
        play = col->make_child<Button>("Play", "Play");
        auto* disabled = col->make_child<Button>("Locked", "Locked");
        disabled->set_disabled(true);
        auto* check = col->make_child<CheckBox>("Sounds", "Sounds");
        check->set_pressed(true);
        col->make_child<CheckBox>("Vibration", "Vibration");
        slider = col->make_child<HSlider>("Volume");
        slider->set_value(60);
        bar = col->make_child<ProgressBar>("Stars");
        bar->set_value(70);
        bar->set_percent_visible(true);
        auto* field = col->make_child<LineEdit>("Name");
        field->set_placeholder("Level name");
        field->set_text("Orbit dance");
        auto* option = col->make_child<OptionButton>("Kind");
        option->add_item("Planet");
        option->add_item("Black hole");
        auto* icons = col->make_child<HBoxContainer>("Icons");
        icons->set_separation(30);
        for (const char* state : {"normal", "pressed", "disabled"}) {
            auto* b = icons->make_child<TextureButton>(state);
            b->set_normal_texture(std::string("Assets/Imgs/ui/play_") + state + ".png");
        }
        // The column's children get their rectangles in this step, and the test presses and
        // samples by those.
        tree.step(1.0 / 60.0);
    }
    Button* play = nullptr;
    HSlider* slider = nullptr;
    ProgressBar* bar = nullptr;
};

Pixel pixel_at(const Image& img, Vec2 design) {
    // The casts drop the fraction and nothing is scaled, so the image must be as large as the
    // design.
    return img.get_pixel(static_cast<int>(design.x), static_cast<int>(design.y));
}

}  // namespace

TEST_F(Showcase, ControlsDrawTheirFacesOverSpace) {
    Window window(WindowOptions{{720, 1280}, true, "test"});
    ASSERT_TRUE(window.is_open());
    Renderer renderer(window);
    press(play->get_global_rect().center());  // shows the pressed face
    renderer.draw(tree);
    window.present();
    const Image frame = window.capture();
    // Guards the sample points below, which would land elsewhere in a capture of another width.
    ASSERT_EQ(frame.get_width(), 720);
    if (const char* out = std::getenv("KELVORA_UI_SNAPSHOT")) {
        frame.save_png(out);
    }
    // The pressed button's face is the button blue, well above the dark backdrop.
    const Rect2 pr = play->get_global_rect();
    const Pixel face = pixel_at(frame, {pr.position.x + 12, pr.center().y + 8});
    EXPECT_GT(face.b, 180);
    // Blue must also lead red by more than 60, so a white or grey pixel does not pass.
    EXPECT_GT(face.b, face.r + 60);
    // The slider is filled with the accent colour left of its grabber.
    const Rect2 sr = slider->get_global_rect();
    // The slider stands at 60, so a point 40 units from its left edge is well inside the filled
    // part.
    const Pixel fill = pixel_at(frame, {sr.position.x + 40, sr.center().y + 2});
    EXPECT_GT(fill.g, 150);
    EXPECT_GT(fill.b, 180);
    // The progress bar's warm fill, and its dark track past 70 %.
    const Rect2 br = bar->get_global_rect();
    const Pixel warm = pixel_at(frame, {br.position.x + 20, br.center().y + 4});
    // The bar stands at 70, so 92 % of its width is past the fill, while 20 units from the left is
    // inside it.
    const Pixel track = pixel_at(frame, {br.position.x + br.size.x * 0.92f, br.center().y + 4});
    EXPECT_GT(warm.r, 200);
    EXPECT_LT(track.r, 80);
}

// A name longer than its field shows its start while the field rests (a list of saved
// levels showed "2-30-2026 13:53" for "12-30-2026 13:53"); only while typing does it
// slide left to keep its end in view.
TEST_F(UiFixture, ALongTextShowsItsStartUntilTheFieldIsFocused) {
    auto* long_field = layer->make_child<LineEdit>("Long");
    long_field->set_text("12-30-2026 13:53 and then some more");
    long_field->set_rect({40, 100, 240, 70});
    auto* short_field = layer->make_child<LineEdit>("Short");
    // These are the first four characters of the long text, and the fields share their size and
    // left edge, so at rest both must begin with the same pixels.
    short_field->set_text("12-3");
    short_field->set_rect({40, 300, 240, 70});
    tree.step(1.0 / 60.0);
    Window window(WindowOptions{{720, 1280}, true, "test"});
    ASSERT_TRUE(window.is_open());
    Renderer renderer(window);
    // Draws afresh on each call, so the count of differing pixels reflects the focus and scroll of
    // that moment.
    auto start_differs = [&] {
        renderer.draw(tree);
        window.present();
        const Image frame = window.capture();
        int differing = 0;
        for (int y = 0; y < 70; ++y) {
            // Columns 20 to 69 keep clear of the field's left edge and look only at the start of
            // the text, since further right the long text goes on where the short one has ended.
            // That compares 50 x 70 = 3500 pixels.
            for (int x = 20; x < 70; ++x) {
                differing +=
                    !(frame.get_pixel(40 + x, 100 + y) == frame.get_pixel(40 + x, 300 + y));
            }
        }
        return differing;
    };
    EXPECT_EQ(start_differs(), 0) << "at rest both begin with \"12-3\"";
    // Focus puts the caret at the end of the text, which slides the long one to the left.
    tap(long_field->get_global_rect().center());
    ASSERT_TRUE(long_field->has_focus());
    EXPECT_GT(start_differs(), 50) << "typing: the text's end is in view, not its start";
}
