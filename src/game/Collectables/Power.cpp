/*
 * Builds a power item whose idle animation reschedules itself. idle_step plays it, draws a new
 * delay and has the tween call idle_step again after that delay. The force can be replaced from a
 * level record through apply_record and is handed to the player in act_on.
 */
#include "game/Collectables/Power.h"

#include "engine/core/Random.h"
#include "engine/scene/Animation.h"
#include "engine/scene/Tween.h"
#include "game/Player/DefaultPlayer.h"

namespace kv {

namespace {

/// A charge pulse: the bolt swells, flashes bright and settles.
std::shared_ptr<Animation> power_idle() {
    auto idle = std::make_shared<Animation>(0.6);
    idle->add_value_track("Sprite", &Node2D::set_scale)
        .key(0.0, Vec2{1.0f, 1.0f})
        .key(0.15, Vec2{1.25f, 0.85f}, Trans::Quad, Ease::Out)
        .key(0.3, Vec2{0.9f, 1.2f}, Trans::Quad, Ease::Out)
        .key(0.6, Vec2{1.0f, 1.0f});
    idle->add_value_track("Sprite", &CanvasItem::set_self_modulate)
        .key(0.0, colors::WHITE)
        .key(0.2, Color{1.0f, 1.0f, 0.55f, 1.0f})
        .key(0.6, colors::WHITE);
    return idle;
}

}  // namespace

Power::Power(std::string name)
    : Collectable(std::move(name), "Assets/Imgs/Collectables/power.png") {
    make_child<Tween>("IdleTween");
    add_idle_animation(power_idle());
}

void Power::apply_record(const ItemRecord& item) {
    // A record without a force leaves the member's default of 0.55 in place.
    if (item.force) {
        force = *item.force;
    }
}

void Power::start_idle() {
    idle_step();
}

void Power::idle_step() {
    play_idle();
    auto* tween = get_node_as<Tween>("IdleTween");
    if (tween == nullptr) {
        return;
    }
    last_idle_delay = Random::global().randf_range(IDLE_MIN, IDLE_MAX);
    // Each run schedules just the next one, so the chain ends if the tween is not found.
    tween->interpolate_callback(this, last_idle_delay, [this] { idle_step(); });
    tween->start();
}

void Power::act_on(DefaultPlayer& player) {
    player.power_up_with_one_star(force);
}

}  // namespace kv
