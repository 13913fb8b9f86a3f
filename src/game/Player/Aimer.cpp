/*
 * Turns a press on the craft, a drag and a release into a launch velocity, with a predicted path
 * shown on the way. Input events drive the state: grab sets grabbed, start_aiming sets aiming_,
 * and release clears both. While aiming_ is set, _process recomputes initial_velocity from the
 * drag and updates the indicator, skin, colour and path to match. A release beyond the player
 * radius launches with the velocity _process stored last; a shorter one, or cancel_aim, springs
 * everything back.
 */
#include "game/Player/Aimer.h"

#include <cmath>

#include "engine/core/Math.h"
#include "engine/input/InputEvent.h"
#include "engine/render/Line2D.h"
#include "engine/render/Sprite.h"
#include "engine/scene/AnimationPlayer.h"
#include "engine/scene/SceneTree.h"
#include "engine/scene/Tween.h"
#include "game/Massive/MassiveCore.h"
#include "game/Player/AimPull.h"
#include "game/Player/DefaultPlayer.h"

namespace kv {

namespace {

const char* const CLICK = "Click";
// Tiny but not zero, so it still has a direction for the skin to turn to.
const Vec2 REST_VELOCITY{0.0f, -0.0001f};

}  // namespace

Aimer::Aimer(std::string name) : Node2D(std::move(name)) {}

Aimer::~Aimer() = default;

DefaultPlayer* Aimer::player() const {
    return dynamic_cast<DefaultPlayer*>(get_parent());
}

void Aimer::_enter_tree() {
    Node2D::_enter_tree();
    // Clearing first keeps bodies from being listed twice when the aimer enters the tree again.
    gravity.massives.clear();
    for (Node* n : get_tree()->get_nodes_in_group("massive")) {
        if (auto* body = dynamic_cast<MassiveCore*>(n)) {
            gravity.massives.emplace_back(body);
        }
    }
    // Has to follow the loop, because the number of predicted points depends on how many bodies
    // were found.
    gravity.points_nbr =
        Gravity::points_for_bodies(static_cast<std::int64_t>(gravity.massives.size()));
}

void Aimer::_ready() {
    Node2D::_ready();
    if (auto* line = get_node_as<Line2D>("Line2D")) {
        line->set_texture_mode(Line2D::TextureMode::Tile);
    }
    set_process(true);
    set_process_input(true);
    set_physics_process(true);
    restart_idle_animations();
    // The window changed under the finger: its design position jumped, so the pull it
    // would launch is not the one the player made.
    get_tree()->screen_resized.connect(sigc::mem_fun(*this, &Aimer::cancel_aim));
}

// Runs for a single step to learn the physics tick, which predict_path needs, then switches itself
// off; grab turns it on again, so each aim picks up the current tick.
void Aimer::_physics_process(double tick) {
    delta = tick;
    set_physics_process(false);
}

// Before a grab this is the pointer's position relative to the aimer, which tells whether a press
// lands on the craft. After it, the drag comes from the finger's screen offset through the pull
// curve, so a zoom of the camera does not alter it.
Vec2 Aimer::drag_vector() const {
    if (rely_on_extern_on_inputs || !is_inside_tree()) {
        return external_mouse_position;
    }
    if (!grabbed) {
        return get_local_mouse_position();
    }
    const Vec2 pull = get_tree()->input().pointer_position() - grab_screen_;
    return AimPull::drag_for_pull(pull, max_stretching_distance);
}

Vec2 Aimer::indicator_target(Vec2 p, Vec2 q) const {
    const double limit = max_stretching_distance;
    if (rely_on_extern_on_inputs || !is_inside_tree()) {
        // Up to half the limit q is bent away from the raw drag, so p is shown there; beyond that
        // q equals p until it stops at the limit.
        return q.length() > limit / 2.0 ? q : p;
    }
    // Under the finger (wherever the zoom puts the level), stopped at a full pull.
    Vec2 pull = get_tree()->input().pointer_position() - grab_screen_;
    if (pull.length() > AimPull::FULL_PULL) {
        pull = pull.normalized() * static_cast<float>(AimPull::FULL_PULL);
    }
    // Goes from screen to level through the canvas transform, then from level into the aimer's own
    // frame, in which the indicator is placed.
    const Vec2 level_point = get_canvas_transform().affine_inverse().xform(grab_screen_ + pull);
    return get_global_transform().affine_inverse().xform(level_point);
}

// Returns x unchanged above m and a cubic below it. The cubic starts at n with slope 0 and meets
// the line at m with slope 1, so there is no kink. With m = 250 and n = 1, x = 125 gives (−124 +
// 497) × 0.25 + 1 = 94.25.
double Aimer::almostIdentity(double x, double m, double n) {
    if (x > m) {
        return x;
    }
    const double a = 2.0 * n - m;
    const double b = 2.0 * m - 3.0 * n;
    const double t = x / m;
    return (a * t + b) * t * t + n;
}

// Softens short drags and caps long ones, keeping the direction. For a limit of 500, a length of
// 125 becomes 94.25, 300 stays 300 and 700 becomes 500. Zero length returns early because it has
// no direction to divide out.
Vec2 Aimer::modify_local_mouse_pos(Vec2 mouse_pos) const {
    const double length = mouse_pos.length();
    if (length == 0.0) {
        return {};
    }
    const double limit = max_stretching_distance;
    const Vec2 direction = mouse_pos / length;
    if (length >= limit) {
        return direction * limit;
    }
    return direction * almostIdentity(length, limit / 2.0, 1.0);
}

void Aimer::_input(InputEvent& event) {
    if (!rely_on_extern_on_inputs) {
        handle_pointer(event);
    }
    Node2D::_input(event);
}

// Works from the polled input state; the event is just the occasion to look. The drag is read
// once, before grab changes what drag_vector measures, so the press that grabs cannot also start
// aiming: its length is within the radius.
void Aimer::handle_pointer(const InputEvent& /*event*/) {
    const InputState& input = get_tree()->input();
    const Vec2 p = drag_vector();
    const double length = p.length();
    if (input.is_action_just_pressed(CLICK) && length <= player_radius) {
        grab();
    }
    if (input.is_action_pressed(CLICK) && grabbed && length > player_radius) {
        start_aiming();
    }
    if (input.is_action_just_released(CLICK) && grabbed) {
        // Passes the reshaped drag, the same measure _process uses to decide whether a path is
        // shown.
        release(modify_local_mouse_pos(p));
    }
}

void Aimer::grab() {
    grabbed = true;
    if (is_inside_tree()) {
        // Stores where the craft, not the finger, is on screen; pulls are measured from this fixed
        // point even if the view zooms.
        grab_screen_ = get_canvas_transform().xform(get_global_position());
    }
    stop_idle_animations();
    grab_circle();
    set_physics_process(true);
}

// Reached again on later events while the drag is outside the radius, so aiming() can fire many
// times per grab. Moving back inside does not clear aiming_; the release decides.
void Aimer::start_aiming() {
    aiming_ = true;
    aiming();
}

void Aimer::grab_circle() {
    scale_aiming_circle(0.7);
}

void Aimer::scale_aiming_circle(double to) {
    auto* indicator = get_node_as<Node2D>("AimingIndicator");
    auto* tween = get_node_as<Tween>("Tween");
    if (!indicator || !tween) {
        return;
    }
    const Vec2 target{static_cast<float>(to), static_cast<float>(to)};
    // Starts from the present scale, so a spring back that interrupts the shrink does not jump.
    tween->interpolate_property(indicator, &Node2D::set_scale, indicator->get_scale(), target, 0.2,
                                Trans::Quad, Ease::OutIn);
    tween->start();
}

void Aimer::animate_aiming_circle(Vec2 from, Vec2 to) {
    auto* indicator = get_node_as<Node2D>("AimingIndicator");
    auto* tween = get_node_as<Tween>("Tween");
    if (!indicator || !tween) {
        return;
    }
    // _process asks for a new move on each aiming frame, so the previous one is dropped first. The
    // "position" key leaves the scale tween on the same node running.
    tween->remove(indicator, "position");
    tween->interpolate_property(indicator, &Node2D::set_position, from, to, 0.1, Trans::Quad,
                                Ease::Out, 0.0, "position");
    tween->start();
}

bool Aimer::is_shaking() const {
    const auto* shake_tween = get_node_as<Tween>("ShakeTween");
    return shake_tween && shake_tween->is_active();
}

// Makes one swing of the icon to the opposite side. _process calls it repeatedly, and the active
// check lets a swing finish before the next begins from where it ended.
void Aimer::shake(double m) {
    auto* icon = get_node_as<Node2D>("../Skin/SpaceShipIcon");
    auto* shake_tween = get_node_as<Tween>("ShakeTween");
    if (!icon || !shake_tween || shake_tween->is_active()) {
        return;
    }
    const double offset = icon->get_position().x;
    double c = offset == 0.0 ? -1.0 : -sign(offset);
    // A stronger pull swings wider and faster: m = 400 with a limit of 500 gives an offset of 0.8
    // and a duration of 0.01 ÷ 0.8 = 0.0125 s. The duration divides by c, so m must not be 0; the
    // caller passes more than two thirds of the limit.
    c = c * m / max_stretching_distance;
    const float y = icon->get_position().y;
    shake_tween->interpolate_method<double>(
        icon,
        [icon, y](double x) {
            icon->set_position({static_cast<float>(x), y});
        },
        offset, c, std::fabs(0.01 / c));
    shake_tween->start();
}

void Aimer::stop_shake() {
    if (auto* shake_tween = get_node_as<Tween>("ShakeTween")) {
        shake_tween->stop_all();
    }
    if (auto* icon = get_node_as<Node2D>("../Skin/SpaceShipIcon")) {
        // Just x is reset, since the shake leaves y alone.
        icon->set_position({0.0f, icon->get_position().y});
    }
}

void Aimer::set_path(std::vector<Vec2> points) {
    path_points_ = std::move(points);
    if (auto* line = get_node_as<Line2D>("Line2D")) {
        line->set_points(path_points_);
        line->set_default_color(path_color_);
    }
}

void Aimer::_process(double /*frame_delta*/) {
    if (grabbed && !rely_on_extern_on_inputs && is_inside_tree() &&
        !get_tree()->input().is_action_pressed(CLICK)) {
        // The press ended where the aimer could not hear it (the pause popup was up, or
        // the system took the touch): the aim is dropped, or the next tap anywhere would
        // launch the craft.
        cancel_aim();
        return;
    }
    const Vec2 p = drag_vector();
    const Vec2 q = modify_local_mouse_pos(p);
    if (aiming_) {
        const double limit = max_stretching_distance;
        const double two_thirds = 2.0 * limit / 3.0;
        auto* indicator = get_node_as<Node2D>("AimingIndicator");
        update_zoom(indicator ? indicator->get_global_position() : get_global_position());
        const double m = q.length();
        // Catches the frame in which the pull drops below two thirds of the limit, about 333 for
        // 500, by comparing with the previous frame's length.
        if (old_modified_local_mouse_position.length() > two_thirds && m < two_thirds) {
            stop_shake();
        }
        if (indicator) {
            animate_aiming_circle(indicator->get_position(), indicator_target(p, q));
        }
        // The minus sign sends the craft opposite to the drag, as with a slingshot.
        initial_velocity = -q * force_multiplier;
        aim_changed(initial_velocity.length());
        aimed_drag_ = p;
        if (m > two_thirds) {
            shake(m);
        }
        DefaultPlayer* craft = player();
        if (craft) {
            craft->rotate_skin(initial_velocity);
        }
        const float r = static_cast<float>(m / limit);
        // Runs from green at no pull to red at the limit; q is capped there, so r does not exceed
        // 1. It must be set before set_path, which applies it to the line.
        path_color_ = Color{r, 1.0f - r, 0.003f, 1.0f};
        if (m > player_radius && shows_path) {
            set_path(
                craft ? gravity.predict_path(get_global_position(), initial_velocity, delta, *craft)
                      : gravity.predict_path(get_global_position(), initial_velocity, delta,
                                             Gravity::TestMove{}));
        } else {
            // Inside the radius a release would not launch, so no path is shown.
            set_path({});
        }
    }
    // Updated also when not aiming, so the first aiming frame compares against a current value.
    old_modified_local_mouse_position = q;
}

void Aimer::cancel_aim() {
    if (!grabbed) {
        return;
    }
    // A zero drag takes the spring-back branch, so nothing is launched.
    release({});
    // With aiming_ now off, _process no longer touches the line, so the last predicted path has to
    // be cleared here.
    set_path({});
    // The view goes back to what it shows with the finger on the craft.
    update_zoom(get_global_position());
}

// The argument just chooses between launch and spring back; the speed and direction launched come
// from initial_velocity. After a launch, processing is switched off and the indicator stays
// hidden.
void Aimer::release(Vec2 local_mouse_position) {
    grabbed = false;
    aiming_ = false;
    if (local_mouse_position.length() > player_radius) {
        if (auto* indicator = get_node_as<CanvasItem>("AimingIndicator")) {
            indicator->hide();
        }
        update_hud(initial_velocity.length());
        released(initial_velocity);
        set_process(false);
        set_physics_process(false);
    } else {
        set_physics_process(false);
        spring_back();
        aim_changed(0.0);
    }
    restart_idle_animations();
}

// Turns the skin back from the last aimed velocity and returns the indicator to the centre at full
// scale. Without the Tween node none of this happens.
void Aimer::spring_back() {
    auto* tween = get_node_as<Tween>("Tween");
    if (!tween) {
        return;
    }
    if (DefaultPlayer* craft = player()) {
        tween->interpolate_method<Vec2>(
            craft, [craft](Vec2 v) { craft->rotate_skin(v); }, initial_velocity, REST_VELOCITY, 0.2,
            Trans::Quad, Ease::Out);
    }
    if (auto* indicator = get_node_as<Node2D>("AimingIndicator")) {
        animate_aiming_circle(indicator->get_position(), Vec2{});
    }
    scale_aiming_circle(1.0);
    tween->start();
}

// Skips animations that are already playing, so calling it after a release does not restart them.
void Aimer::restart_idle_animations() {
    if (auto* scale = get_node_as<AnimationPlayer>("AimingIndicator/ScaleAnim");
        scale && !scale->is_playing()) {
        scale->play("Scale");
    }
    if (auto* rot = get_node_as<AnimationPlayer>("AimingIndicator/RotationAnim");
        rot && !rot->is_playing()) {
        rot->play("Rot");
    }
}

void Aimer::stop_idle_animations() {
    for (const char* path : {"AimingIndicator/ScaleAnim", "AimingIndicator/RotationAnim"}) {
        if (auto* anim = get_node_as<AnimationPlayer>(path)) {
            anim->stop(false);
        }
    }
}

}  // namespace kv
