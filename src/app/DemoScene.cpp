/*
 * Builds the whole scene once in the constructor, then only moves, restyles and relabels the nodes
 * it made. Two angles drive the motion: each frame advances them and recomputes positions,
 * headings and draw order. The slider changes just the rate at which the craft's angle grows, so a
 * new speed takes effect without a jump. The button restarts a particle burst where the craft is.
 * Placement on screen waits until the node is in a tree, because it depends on the tree's design
 * size, and is repeated whenever that size changes.
 */
#include "app/DemoScene.h"

#include <cmath>

#include "engine/core/Math.h"
#include "engine/render/CPUParticles2D.h"
#include "engine/render/Line2D.h"
#include "engine/render/Sprite.h"
#include "engine/render/Starfield.h"
#include "engine/scene/CanvasLayer.h"
#include "engine/scene/SceneTree.h"
#include "engine/ui/Button.h"
#include "engine/ui/HSlider.h"
#include "engine/ui/Label.h"

namespace kv {

namespace {

// The craft's ellipse and both ring halves share TILT, so changing it turns them together and the
// orbit stays in line with the ring.
constexpr float ORBIT_RX = 272.0f;
constexpr float ORBIT_RY = 92.0f;
constexpr float TILT = -0.32f;
constexpr float MOON_RX = 300.0f;
constexpr float MOON_RY = 250.0f;

// Takes a point on an upright ellipse about the origin and turns it by TILT. Angle 0 with the
// craft's radii gives (272, 0), which becomes about (258, -86): up and to the right, as y grows
// downward. The result is relative to World, not to the screen.
Vec2 on_orbit(double angle, float rx, float ry) {
    Vec2 p{static_cast<float>(std::cos(angle)) * rx, static_cast<float>(std::sin(angle)) * ry};
    return p.rotated(TILT);
}

}  // namespace

DemoScene::DemoScene() : Node("Demo") {
    set_process(true);
    make_child<Starfield>("Starfield", 11);

    world_ = make_child<Node2D>("World");
    halo_ = world_->make_child<Sprite>("Halo", "art/engine/glow.svg");
    halo_->set_scale({4.2f, 4.2f});
    halo_->set_modulate(Color::hex(0xff8a5c, 0.38f));

    // The ring is one picture drawn as two strips so that the planet can sit between them. The
    // upper 80 rows go behind, the lower 80 in front with z index 1. The offsets -40 and +40 lie
    // one strip height apart, so the halves meet without a gap; a different strip height needs new
    // offsets too.
    Node2D* ring_back = world_->make_child<Node2D>("RingBack");
    ring_back->set_rotation(TILT);
    Sprite* back = ring_back->make_child<Sprite>("Back", "art/engine/planet_ring.svg");
    back->set_region(true);
    back->set_region_rect({0, 0, 560, 80});
    back->set_offset({0, -40});
    back->set_modulate(Color{1, 1, 1, 0.75f});

    planet_ = world_->make_child<Sprite>("Planet", "art/engine/planet.svg");

    Node2D* ring_front = world_->make_child<Node2D>("RingFront");
    ring_front->set_rotation(TILT);
    ring_front->set_z_index(1);
    ring_ = ring_front->make_child<Sprite>("Front", "art/engine/planet_ring.svg");
    ring_->set_region(true);
    ring_->set_region_rect({0, 80, 560, 80});
    ring_->set_offset({0, 40});

    moon_ = world_->make_child<Sprite>("Moon", "art/engine/moon.svg");

    path_ = world_->make_child<Line2D>("Path");
    path_->set_texture("art/engine/path_dot.svg");
    path_->set_texture_mode(Line2D::TextureMode::Tile);
    path_->set_width(14.0f);
    path_->set_default_color(Color::hex(0x9ff3ff, 0.9f));
    path_->set_z_index(2);

    exhaust_ = world_->make_child<CPUParticles2D>("Exhaust");
    exhaust_->set_amount(48);
    exhaust_->set_lifetime(0.6f);
    exhaust_->set_texture("art/engine/glow.svg");
    exhaust_->set_local_coords(false);
    // Only a starting value: each `_process` call turns the exhaust to point away from the craft's
    // heading.
    exhaust_->set_direction({-1, 0});
    exhaust_->set_spread(12);
    exhaust_->set_initial_velocity_range(60, 120);
    exhaust_->set_gravity({});
    exhaust_->set_scale_amount(0.26f, 0.04f);
    exhaust_->set_color(Color::hex(0xffd27a), Color::hex(0xff3d7f, 0.0f));
    exhaust_->set_additive(true);
    exhaust_->set_z_index(3);
    exhaust_->set_seed(5);

    ship_ = world_->make_child<Sprite>("Ship", "art/engine/spacecraft.svg");
    ship_->set_scale({0.75f, 0.75f});
    ship_->set_z_index(3);

    sparkles_ = world_->make_child<CPUParticles2D>("Sparkles");
    sparkles_->set_amount(24);
    sparkles_->set_lifetime(2.4f);
    sparkles_->set_emission_sphere_radius(330.0f);
    sparkles_->set_direction({0, -1});
    sparkles_->set_spread(180);
    sparkles_->set_initial_velocity_range(4, 16);
    sparkles_->set_gravity({});
    sparkles_->set_angular_velocity_range(-90, 90);
    sparkles_->set_scale_amount(0.9f, 0.1f);
    sparkles_->set_scale_randomness(0.5f);
    sparkles_->set_color(Color::hex(0xfff0c0), Color::hex(0x9fd8ff, 0.0f));
    sparkles_->set_texture("art/engine/spark.svg");
    sparkles_->set_additive(true);
    // Equal to the lifetime, so the sparkles begin as if one full cycle had already run instead of
    // filling an empty sky. Keep the two values in step.
    sparkles_->set_preprocess(2.4f);
    sparkles_->set_z_index(4);
    sparkles_->set_seed(9);

    burst_ = world_->make_child<CPUParticles2D>("Burst");
    burst_->set_amount(48);
    burst_->set_lifetime(1.1f);
    // One-shot with full explosiveness sends all 48 particles out together. Emission is switched
    // off below, so nothing shows until `on_play` restarts it.
    burst_->set_one_shot(true);
    burst_->set_explosiveness(1.0f);
    burst_->set_spread(180);
    burst_->set_initial_velocity_range(140, 320);
    burst_->set_damping(160);
    burst_->set_gravity({0, 40});
    burst_->set_scale_amount(1.3f, 0.0f);
    burst_->set_color(Color::hex(0xffffff), Color::hex(0x7fd8ff, 0.0f));
    burst_->set_texture("art/engine/spark.svg");
    burst_->set_additive(true);
    burst_->set_emitting(false);
    burst_->set_z_index(5);

    ui_ = make_child<CanvasLayer>("UI");
    title_ = ui_->make_child<Label>("Title", "KELVORA");
    title_->set_font_size(112);
    title_->set_font_color(Color::hex(0xfff3d6));
    title_->set_outline(7, Color::hex(0x2a1150, 0.95f));
    title_->set_align(HAlign::Center);

    subtitle_ = ui_->make_child<Label>("Subtitle", "Slingshot through the stars");
    subtitle_->set_font_size(36);
    subtitle_->set_font_color(Color::hex(0x9fe7ff));
    subtitle_->set_shadow({0, 3}, Color{0, 0, 0, 0.7f});
    subtitle_->set_align(HAlign::Center);

    play_ = ui_->make_child<Button>("Play", "PLAY");
    play_->set_font_size(56);
    play_->set_colors(Color::hex(0xff8a3d), Color::hex(0xffc36b), Color::hex(0xb3431c));
    play_->pressed.connect(sigc::mem_fun(*this, &DemoScene::on_play));

    speed_label_ = ui_->make_child<Label>("SpeedLabel", "");
    speed_label_->set_font_size(30);
    speed_label_->set_font_color(Color::hex(0xdfe8ff));
    speed_label_->set_outline(3, Color::hex(0x0b0620, 0.9f));
    speed_label_->set_align(HAlign::Center);
    auto* slider = ui_->make_child<HSlider>("Speed");
    slider->set_min(0.0);
    slider->set_max(1.0);
    slider->set_step(0.01);
    slider->set_value(speed_);
    // Connected after `set_value`, so setting the starting value does not reach `on_speed`. The
    // direct call below fills the label instead, giving "Orbit speed 50%" for 0.5; it needs
    // `speed_label_` to exist already.
    slider->value_changed.connect(sigc::mem_fun(*this, &DemoScene::on_speed));
    slider_ = slider;
    on_speed(speed_);
}

// A step of zero seconds puts the craft, path and moon in place before the first real frame
// without advancing their orbits.
void DemoScene::_ready() {
    Node::_ready();
    get_tree()->screen_resized.connect(sigc::mem_fun(*this, &DemoScene::layout));
    layout();
    _process(0.0);
}

// Sizes are set from the design size, with the title near the top and the controls measured up
// from the bottom edge. At a height of 1280 the button spans y 908 to 1028, the speed text starts
// at 1072 and the slider at 1120. The labels get the full width and centre their own text, while
// the button and slider are centred by subtracting half their width.
void DemoScene::layout() {
    Vec2 vp = get_tree()->get_design_size();
    float cx = vp.x * 0.5f;
    world_->set_position({cx, vp.y * 0.5f});
    title_->set_size({vp.x, 0.0f});
    title_->set_position({0.0f, vp.y * 0.075f});
    subtitle_->set_size({vp.x, 0.0f});
    subtitle_->set_position({0.0f, vp.y * 0.075f + 138.0f});
    Vec2 bs{340, 120};
    play_->set_size(bs);
    play_->set_position({cx - bs.x * 0.5f, vp.y - 372.0f});
    float slider_y = vp.y - 150;
    speed_label_->set_size({vp.x, 0.0f});
    speed_label_->set_position({0.0f, slider_y - 58.0f});
    if (slider_) {
        slider_->set_size({480, 56});
        slider_->set_position({cx - 240.0f, slider_y - 10.0f});
    }
}

void DemoScene::on_play() {
    ++launches_;
    // Both nodes are children of World, so the craft's position can be used as it is.
    burst_->set_position(ship_->get_position());
    burst_->restart();
    subtitle_->set_text(launches_ == 1 ? "Launch!" : "Launch! x" + std::to_string(launches_));
}

void DemoScene::on_speed(double value) {
    speed_ = value;
    // Rounded, not cut off: 0.29 * 100 comes out just under 29 in floating point, and a plain cast
    // would show 28%.
    speed_label_->set_text("Orbit speed " +
                           std::to_string(static_cast<int>(std::lround(value * 100))) + "%");
}

// Rebuilds the dotted line from the craft's current angle, so `_process` calls it after advancing
// that angle. The 28 points run from about 0.15 to 1.6 radians ahead, which leaves a small gap in
// front of the craft.
void DemoScene::update_path() {
    std::vector<Vec2> pts;
    const int steps = 28;
    for (int i = 1; i <= steps; ++i) {
        pts.push_back(on_orbit(ship_angle_ + 0.1 + 1.5 * i / steps, ORBIT_RX, ORBIT_RY));
    }
    path_->set_points(std::move(pts));
}

void DemoScene::_process(double delta) {
    // The constant 0.25 keeps the craft moving with the slider at zero. At 0.5 the rate is 1
    // radian per second, about 6.3 seconds a lap. Wrapping keeps the angle from growing without
    // end and turns the starting -0.6 into about 5.68.
    ship_angle_ = fposmod(ship_angle_ + delta * (0.25 + 1.5 * speed_), TAU);
    moon_angle_ = fposmod(moon_angle_ + delta * 0.18, TAU);

    Vec2 ship = on_orbit(ship_angle_, ORBIT_RX, ORBIT_RY);
    // A point slightly further along the orbit gives the heading. It does not depend on `delta`,
    // so the direction is valid even for a zero step.
    Vec2 ahead = on_orbit(ship_angle_ + 0.01, ORBIT_RX, ORBIT_RY);
    ship_->set_position(ship);
    ship_->set_rotation((ahead - ship).angle());
    // Behind the planet on the far half of the orbit.
    bool far = std::sin(ship_angle_) < 0;
    // The sign of the sine splits the untilted ellipse along its long axis, the same line that
    // divides the ring halves. Craft, exhaust and path switch together; the path follows the
    // craft's half even where its own points cross to the other.
    ship_->set_z_index(far ? -1 : 3);
    exhaust_->set_z_index(far ? -1 : 3);
    path_->set_z_index(far ? -1 : 2);
    exhaust_->set_position(ship + (ship - ahead).normalized() * 36.0f);
    exhaust_->set_direction((ship - ahead).normalized());
    update_path();

    // The vertical radius is flattened to 250 * 0.35 = 87.5 and the centre raised by 40, then the
    // ellipse is turned by 0.5 radians, so the moon's orbit lies across the craft's.
    Vec2 moon{static_cast<float>(std::cos(moon_angle_)) * MOON_RX,
              static_cast<float>(std::sin(moon_angle_)) * MOON_RY * 0.35f - 40.0f};
    moon_->set_position(moon.rotated(0.5f));
    moon_->set_rotation(moon_->get_rotation() + static_cast<float>(delta) * 0.4f);
    moon_->set_z_index(std::sin(moon_angle_) < 0 ? -1 : 2);
}

}  // namespace kv
