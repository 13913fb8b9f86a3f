/*
 * Takes the craft from waiting to the end of its flight. The aimer's release hands over a velocity
 * and starts the clock, the engine and physics processing; a tick then samples gravity, checks
 * range and time, advances the velocity, turns the parts, moves, and sorts what was touched by
 * group tag. `active` gates the flight: a win, an explosion or a time-out clears it, while later
 * ticks still refresh `gravity`. Massive bodies must be in the tree before the craft enters it,
 * and the aimer before the craft is ready.
 */
#include "game/Player/DefaultPlayer.h"

#include <cmath>

#include "engine/audio/AudioStreamPlayer.h"
#include "engine/core/Clock.h"
#include "engine/core/Math.h"
#include "engine/platform/Platform.h"
#include "engine/render/CPUParticles2D.h"
#include "engine/render/Camera2D.h"
#include "engine/render/Sprite.h"
#include "engine/scene/AnimationPlayer.h"
#include "engine/scene/SceneTree.h"
#include "engine/scene/Tween.h"
#include "game/Massive/Gravity.h"
#include "game/Massive/MassiveCore.h"
#include "game/Player/Aimer.h"
#include "game/Player/CraftContact.h"
#include "game/Player/CraftLevel.h"
#include "game/Save/SoundSwitch.h"

namespace kv {

namespace {

/// Flight time stands still while the game is paused (a pause, a phone call): the
/// seconds flown and the countdown read the clock less the paused spans.
std::int64_t now_msec(const Node& node) {
    const SceneTree* tree = node.get_tree();
    return static_cast<std::int64_t>(tree ? tree->unpaused_ticks_msec()
                                          : Clock::current().ticks_msec());
}

}  // namespace

DefaultPlayer::DefaultPlayer(std::string name) : KinematicBody2D(std::move(name)) {
    add_to_group("player");
}

DefaultPlayer::~DefaultPlayer() = default;

void DefaultPlayer::set_texture(const std::string& picture) {
    texture_ = picture;
    if (auto* icon = get_node_as<Sprite>("Skin/SpaceShipIcon")) {
        icon->set_texture(picture);
    }
}

Aimer* DefaultPlayer::get_aimer() const {
    // An aimer already queued for deletion counts as gone, so callers get nullptr from lift-off
    // on.
    auto* aimer = get_node_as<Aimer>("Aimer");
    return aimer && !aimer->is_queued_for_deletion() ? aimer : nullptr;
}

CPUParticles2D* DefaultPlayer::get_exhaust() const {
    return get_node_as<CPUParticles2D>("Skin/Exhaust");
}

CraftLevel* DefaultPlayer::get_level() const {
    for (Node* n = get_parent(); n; n = n->get_parent()) {
        if (auto* level = dynamic_cast<CraftLevel*>(n)) {
            return level;
        }
    }
    return nullptr;
}

void DefaultPlayer::_enter_tree() {
    KinematicBody2D::_enter_tree();
    // Emptied first so that entering a tree again does not list a body twice. The list is a
    // snapshot: this class does not pick up bodies tagged later.
    massives.clear();
    for (Node* n : get_tree()->get_nodes_in_group("massive")) {
        if (auto* body = dynamic_cast<MassiveCore*>(n)) {
            massives.emplace_back(body);
        }
    }
}

void DefaultPlayer::_ready() {
    KinematicBody2D::_ready();
    set_physics_process(false);
    if (Aimer* aimer = get_aimer()) {
        aimer->player_radius = PLAYER_RADIUS;
        // Copied once, so force_multiplier_x1000 must hold its final value before the craft
        // becomes ready.
        aimer->force_multiplier = get_force_multiplier();
        aimer->released.connect(sigc::mem_fun(*this, &DefaultPlayer::_on_Aimer_released));
    }
    if (auto* engine = get_node_as<AudioStreamPlayer>("Skin/Engine")) {
        engine->finished.connect(sigc::mem_fun(*this, &DefaultPlayer::_on_Engine_finished));
    }
}

bool DefaultPlayer::sounds_on() const {
    return SoundSwitch::sounds_on(*this);
}

Node2D* DefaultPlayer::turning_part(NodeRef<Node2D>& kept, const char* name) {
    Node2D* part = kept.get();
    // The kept reference serves while it still names a direct child; otherwise the part is looked
    // up again by name, so a missing part costs a lookup per call.
    if (part == nullptr || part->get_parent() != this) {
        part = dynamic_cast<Node2D*>(find_child(name));
        kept = part;
    }
    return part;
}

void DefaultPlayer::rotate_skin(Vec2 initial_velocity) {
    if (Node2D* skin = turning_part(skin_, "Skin")) {
        skin->set_rotation(static_cast<float>(Gravity::get_angle_from_velocity(initial_velocity)));
    }
}

void DefaultPlayer::_on_Aimer_released(Vec2 initial_velocity) {
    // The launch speed, for example 300 × 0.0032 = 0.96 for a shaped drag of 300. Star pickups
    // change this figure and `win` reports it; the velocity flown is separate.
    used_force = initial_velocity.length();
    CraftLevel* level = get_level();
    auto* tween = get_node_as<Tween>("Tween");
    Camera2D* camera = level ? level->craft_camera() : nullptr;
    if (tween && camera) {
        tween->interpolate_property(camera, &Camera2D::set_zoom, camera->get_zoom(),
                                    Vec2{1.0f, 1.0f}, 0.2, Trans::Cubic, Ease::In);
        tween->start();
    }
    if (auto* icon = get_node_as<Node2D>("Skin/SpaceShipIcon")) {
        icon->set_position({icon->get_position().x, 0.0f});
    }
    // Must be set before physics ticks begin, because the seconds flown are counted from it.
    lift_off_time = static_cast<std::uint64_t>(now_msec(*this));
    if (CPUParticles2D* exhaust = get_exhaust()) {
        exhaust->set_emitting(true);
    }
    ignite_engine();
    velocity = initial_velocity;
    active = true;
    if (Aimer* aimer = get_aimer()) {
        // Queued, not deleted on the spot: this handler runs inside the aimer's own `released`
        // signal, which must outlive the call.
        aimer->queue_free();
    }
    set_physics_process(true);
}

void DefaultPlayer::ignite_engine() {
    auto* engine = get_node_as<AudioStreamPlayer>("Skin/Engine");
    if (!engine || !sounds_on()) {
        return;
    }
    // Set before play(), so the sound starts quiet and the tween has a fade to make.
    engine->set_volume_db(-30.0);
    engine->play();
    if (auto* tween = get_node_as<Tween>("Tween")) {
        tween->interpolate_property(engine, &AudioStreamPlayer::set_volume_db, -30.0, 0.0, 0.5);
        tween->start();
    }
}

void DefaultPlayer::stop_engine() {
    if (auto* engine = get_node_as<AudioStreamPlayer>("Skin/Engine")) {
        engine->stop();
    }
}

void DefaultPlayer::_on_Engine_finished() {
    auto* engine = get_node_as<AudioStreamPlayer>("Skin/Engine");
    if (engine && sounds_on()) {
        engine->play();
    }
}

Vec2 DefaultPlayer::range_centre() const {
    // Measured in the safe area's window pixels, as the range rule was tuned.
    const PixelRect safe = Platform::current().get_safe_area();
    return {safe.width / 2.0, safe.height / 2.0};
}

void DefaultPlayer::start_countdown() {
    // Listeners run before the flag is set, so is_counting_down() is still false to them. The flag
    // is not cleared afterwards, so a craft gets one countdown.
    counting_down(3);
    counting_down_ = true;
    should_die_at = static_cast<std::uint64_t>(now_msec(*this) + 3000);
}

void DefaultPlayer::_physics_process(double delta) {
    gravity = field_.at(massives, get_global_position());
    if (!active) {
        return;
    }
    const std::int64_t now = now_msec(*this);
    const std::int64_t seconds_flown = (now - static_cast<std::int64_t>(lift_off_time)) / 1000;
    // Whole seconds are compared: 4999 ms gives 4 and flies on, 5000 ms gives 5 and starts the
    // countdown, so a craft that stays in range times out shortly after 8000 ms. Coming back into
    // range does not stop a countdown. The deadline is made signed before the subtraction, since
    // an unsigned difference would wrap instead of falling below 0.
    if (!counting_down_ &&
        get_global_position().distance_to(range_centre()) > static_cast<float>(MAX_DISTANCE)) {
        // Set before the countdown is announced, so listeners can read the reason.
        counting_down_out_of_range = true;
        start_countdown();
    } else if (!counting_down_ && seconds_flown > 4) {
        start_countdown();
    } else if (counting_down_ && static_cast<std::int64_t>(should_die_at) - now < 0) {
        stop_engine();
        active = false;
        dead(false);
        // A timed-out craft makes no last move: it could otherwise still touch
        // a target or a deadly body after its death was reported.
        return;
    }

    const Gravity::Step step = Gravity::step(velocity, gravity, delta);
    velocity = step.velocity;
    const float heading = static_cast<float>(Gravity::get_angle_from_velocity(velocity));
    if (Node2D* skin = turning_part(skin_, "Skin")) {
        skin->set_rotation(heading);
    }
    if (Node2D* shape = turning_part(shape_, "CollsionDetecter")) {
        shape->set_rotation(heading);
    }
    const std::optional<KinematicCollision> hit = move_and_collide(step.displacement);
    CollisionObject2D* body = hit ? hit->get_collider() : nullptr;
    if (!body) {
        // A tick without contact starts the count over: 19 touches, a gap and 19 more do not reach
        // REST_TICKS.
        resting_ticks_ = 0;
        return;
    }
    // The tag tests come first, so touching a tagged body leaves the count as it was. Equality
    // reports the 20th tick and stays quiet on the 21st and later ones of the same contact.
    if (!body->is_in_group("deadly") && !body->is_in_group("target") &&
        !body->is_in_group("stargate") && ++resting_ticks_ == REST_TICKS) {
        rested();
    }
    // Each tag is tested on its own: a body may be both deadly and a target.
    if (body->is_in_group("deadly")) {
        if (CPUParticles2D* exhaust = get_exhaust()) {
            exhaust->hide();
        }
        exploid();
        active = false;
        stop_engine();
        dead(true);
    }
    if (body->is_in_group("target")) {
        auto* engine = get_node_as<AudioStreamPlayer>("Skin/Engine");
        auto* tween = get_node_as<Tween>("Tween");
        if (engine && tween) {
            tween->interpolate_property(engine, &AudioStreamPlayer::set_volume_db, 0.0, -60.0, 1.0);
            tween->start();
        }
        win(used_force, force_multiplier_x1000);
        active = false;
        if (CPUParticles2D* exhaust = get_exhaust()) {
            exhaust->hide();
        }
        if (auto* shower = get_node_as<CPUParticles2D>("WinStarsShower")) {
            shower->restart();
            shower->set_emitting(true);
        }
    }
    if (body->is_in_group("stargate")) {
        // The tag alone is not enough: a tagged body that does not implement CraftContact is
        // passed over.
        if (auto* gate = dynamic_cast<CraftContact*>(body)) {
            gate->on_collision(this);
        }
    }
}

void DefaultPlayer::exploid() {
    stop_engine();
    if (auto* icon = get_node_as<CanvasItem>("Skin/SpaceShipIcon")) {
        icon->hide();
    }
    if (CPUParticles2D* exhaust = get_exhaust()) {
        exhaust->set_emitting(false);
    }
    play_explosion_animation();
    if (sounds_on()) {
        if (auto* sound = get_node_as<AudioStreamPlayer>("Skin/Explosion")) {
            sound->play();
        }
    }
}

void DefaultPlayer::play_explosion_animation() {
    if (auto* anim = get_node_as<AnimationPlayer>("AnimationPlayer")) {
        anim->play("Exploid");
    }
}

void DefaultPlayer::power_up_with_one_star(double force) {
    const CraftLevel* level = get_level();
    const double limit = (level ? level->craft_stretch_limit() : 500.0) * get_force_multiplier();
    // With no level and the default multiplier the limit is 500 × 0.0032 = 1.6: 1.2 less 0.1 gives
    // 1.1, 0.05 less 0.1 stops at 0, and a negative force cannot lift the result past 1.6.
    used_force = std::min(limit, std::max(used_force - force, 0.0));
    update_hud(used_force);
}

void DefaultPlayer::collect_a_star() {
    // Counted first, so listeners get the total with this star in it.
    ++collected_stars;
    star_collected(collected_stars);
}

}  // namespace kv
