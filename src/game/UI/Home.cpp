/*
 * Builds the home screen in the constructor and connects its buttons in `_ready`, each to a short
 * handler that asks Global or UIHandler for the next screen or popup. The craft has two movers
 * that take turns through `animation_`: during "land" the tween sets its position and rotation,
 * otherwise `_process` makes it float. The landing's closing callback hands the craft back to
 * `_process`.
 */
#include "game/UI/Home.h"

#include <cmath>

#include "engine/platform/Platform.h"
#include "engine/render/Starfield.h"
#include "engine/scene/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/TextureButton.h"
#include "engine/ui/TextureRect.h"
#include "game/Global/Global.h"
#include "game/Global/UIHandler.h"
#include "game/Global/UITheme.h"
#include "game/UI/ButtonArt.h"
#include "game/UI/Layout.h"
#include "game/UI/UIButtons.h"

namespace kv {

namespace {

constexpr float ART_SIZE = 420.0f;
constexpr float CRAFT_SIZE = 110.0f;
/// Where the craft rests beside its planet, in the art's units.
constexpr Vec2 CRAFT_REST{290.0f, 70.0f};
// Times both tweens and the callback that ends the landing, so idling takes over just when the
// craft has reached its rest.
constexpr double LAND_SECONDS = 1.4;

// Centred column; the art and play button keep their share of the height, the
// menu row sits on the bottom edge, so tall screens get more air, not a crop.
constexpr LayoutElement LAYOUT[] = {
    {"Title", {0.0f, 0.0f, 1.0f, 0.0f}, {40.0f, 90.0f, -40.0f, 200.0f}},
    {"Subtitle", {0.0f, 0.0f, 1.0f, 0.0f}, {40.0f, 196.0f, -40.0f, 246.0f}},
    {"Art", {0.5f, 0.36f, 0.5f, 0.36f}, {-ART_SIZE / 2, -ART_SIZE / 2, ART_SIZE / 2, ART_SIZE / 2}},
    {"PlayBtn", {0.5f, 0.62f, 0.5f, 0.62f}, {-120.0f, -120.0f, 120.0f, 120.0f}},
    {"Menu", {0.5f, 1.0f, 0.5f, 1.0f}, {-330.0f, -340.0f, 330.0f, -50.0f}},
    {"Menu/Daily", {0.0f, 0.0f, 1.0f, 1.0f / 3.0f}, {0.0f, 0.0f, 0.0f, -8.0f}},
    {"Menu/LevelsBtn", {0.0f, 1.0f / 3.0f, 0.5f, 2.0f / 3.0f}, {0.0f, 8.0f, -10.0f, -8.0f}},
    {"Menu/Store", {0.5f, 1.0f / 3.0f, 1.0f, 2.0f / 3.0f}, {10.0f, 8.0f, 0.0f, -8.0f}},
    {"Menu/SettingsBtn", {0.0f, 2.0f / 3.0f, 0.5f, 1.0f}, {0.0f, 8.0f, -10.0f, 0.0f}},
    {"Menu/Edit", {0.5f, 2.0f / 3.0f, 1.0f, 1.0f}, {10.0f, 8.0f, 0.0f, 0.0f}},
};

// Sets the size directly, since the layout table has no entry for these pictures; the caller gives
// the position. The picture keeps its proportions inside the square and lets presses through.
TextureRect* picture(Control& parent, const char* name, const char* file, float size) {
    auto* rect = parent.make_child<TextureRect>(name);
    rect->set_texture(file);
    rect->set_expand(true);
    rect->set_stretch_mode(TextureRect::Stretch::KeepAspectCentered);
    rect->set_size({size, size});
    rect->set_mouse_filter(MouseFilter::Ignore);
    return rect;
}

}  // namespace

Home::Home() : Screen("Home") {
    const UITheme& theme = UITheme::get();
    make_child<Starfield>("Backdrop");
    auto* title = make_child<Label>("Title", "KELVORA");
    title->set_style(theme.title);
    title->set_font_size(96.0f);
    auto* subtitle = make_child<Label>("Subtitle", "Fling it. Bend it. Land it.");
    subtitle->set_style(theme.caption);
    subtitle->set_font_size(32.0f);

    auto* art = make_child<Control>("Art");
    art->set_mouse_filter(MouseFilter::Ignore);
    // The planet is 420 × 0.72 = 302.4 units wide and starts at x = 58.8, which leaves 58.8 on the
    // right too and so centres it.
    picture(*art, "Planet", "Assets/Imgs/Massive/planet_2.png", ART_SIZE * 0.72f)
        ->set_position({ART_SIZE * 0.14f, ART_SIZE * 0.2f});
    auto* craft = picture(*art, "Craft", "Assets/Imgs/Player/ship_1.png", CRAFT_SIZE);
    // With the pivot at its centre, the craft tilts in place instead of swinging about its corner.
    craft->set_pivot_offset({CRAFT_SIZE / 2, CRAFT_SIZE / 2});
    craft->set_position(CRAFT_REST);

    ButtonArt::dress(*make_child<TextureButton>("PlayBtn"), "ui/play");

    auto* menu = make_child<Control>("Menu");
    menu->set_mouse_filter(MouseFilter::Ignore);
    menu->make_child<Button>("Daily", "Daily level")->set_icon("Assets/Imgs/ui/icon_daily.png");
    menu->make_child<Button>("LevelsBtn", "Levels")->set_icon("Assets/Imgs/ui/icon_levels.png");
    menu->make_child<Button>("Store", "Shop")->set_icon("Assets/Imgs/ui/icon_shop.png");
    menu->make_child<Button>("SettingsBtn", "Settings")
        ->set_icon("Assets/Imgs/ui/icon_settings.png");
    menu->make_child<Button>("Edit", "Editor")->set_icon("Assets/Imgs/ui/icon_editor.png");
    // Applied once the title, art and buttons exist, because the table finds them by path.
    Layout::apply(*this, LAYOUT);
    make_child<Tween>("Tween");
}

void Home::_ready() {
    Screen::_ready();
    // The shop and settings only open popups over this screen, so their buttons must keep working
    // after the first press.
    wire("PlayBtn", true, &Home::on_play);
    wire("Menu/Daily", true, &Home::on_daily);
    wire("Menu/LevelsBtn", true, &Home::on_levels);
    wire("Menu/Store", false, &Home::on_store);
    wire("Menu/SettingsBtn", false, &Home::on_settings);
    wire("Menu/Edit", true, &Home::on_edit);
    set_process(true);
}

void Home::wire(const char* button, bool once, void (Home::*action)()) {
    // Once: a second press during the switch does nothing.
    UIButtons::on_press(
        get_node<BaseButton>(button), *this, [this, action] { (this->*action)(); }, once);
}

void Home::on_play() {
    // Without a Global the press does nothing.
    if (Global* global = Global::of(*this)) {
        global->play_active_level();
    }
}

void Home::on_daily() {
    if (UIHandler* ui = UIHandler::of(*this)) {
        ui->run_daily_window();
    }
}

void Home::on_levels() {
    if (UIHandler* ui = UIHandler::of(*this)) {
        ui->run_levels_window();
    }
}

void Home::on_store() {
    if (UIHandler* ui = UIHandler::of(*this)) {
        ui->show_store_popup();
    }
}

void Home::on_settings() {
    if (UIHandler* ui = UIHandler::of(*this)) {
        ui->show_settings_popup();
    }
    // Emitted even when there is no UIHandler and so no popup.
    settings_pressed.emit();
}

void Home::on_edit() {
    if (UIHandler* ui = UIHandler::of(*this)) {
        ui->run_editor_window();
    }
}

void Home::play_land_animation() {
    auto* craft = get_node_as<Control>("Art/Craft");
    auto* tween = get_node_as<Tween>("Tween");
    if (!craft || !tween) {
        return;
    }
    // Set before the tween starts, so `_process` stops placing the craft; otherwise both would
    // write its position and rotation in the same frames.
    animation_ = "land";
    tween->stop_all();
    // Starts above and to the left of the art: (290 - 420, 70 - 520) = (-130, -450).
    craft->set_position(CRAFT_REST + Vec2{-420.0f, -520.0f});
    craft->set_rotation(0.9f);
    // The start value is read back from the craft, so it must already have been moved to the
    // starting point.
    tween->interpolate_property(craft, &Control::set_position, craft->get_position(), CRAFT_REST,
                                LAND_SECONDS, Trans::Cubic, Ease::Out);
    // Back easing lets the tilt swing a little past upright before it settles, while the cubic
    // position slows down without overshooting.
    tween->interpolate_property(craft, &Control::set_rotation, 0.9f, 0.0f, LAND_SECONDS,
                                Trans::Back, Ease::Out);
    tween->interpolate_callback(this, LAND_SECONDS, [this] {
        animation_ = "idle";
        // At time 0 both sines in the idle motion are 0, so the float begins exactly at the rest
        // position and upright, without a jump.
        idle_time_ = 0.0;
    });
    tween->start();
}

void Home::_process(double delta) {
    Screen::_process(delta);
    if (animation_ != "land") {
        // Idle: the craft floats beside its planet (also before any landing).
        idle_time_ += delta;
        // Swings 8 units either way, one full cycle taking 2π / 2, about 3.1 s.
        place_craft(std::sin(idle_time_ * 2.0) * 8.0);
    }
}

void Home::place_craft(double bob) {
    auto& craft = get_node<Control>("Art/Craft");
    craft.set_position(CRAFT_REST + Vec2{0.0f, static_cast<float>(bob)});
    // The tilt stays within 0.06 either way and runs at rate 1.3 against the bob's 2.0, so the two
    // drift apart and the motion looks less mechanical. It reads `idle_time_` itself, which must
    // be advanced before this call.
    craft.set_rotation(static_cast<float>(std::sin(idle_time_ * 1.3) * 0.06));
}

bool Home::on_back_request() {
    Platform::current().quit();
    return true;
}

}  // namespace kv
