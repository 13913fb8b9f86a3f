/*
 * Builds a star item whose twinkle is replayed by a repeating timer. The constructor creates the
 * "Timer" child and registers the animation; start_idle looks the timer up by the same name and
 * sets it going, and act_on passes the pickup on to the player.
 */
#include "game/Collectables/CollectableStar.h"

#include <numbers>

#include "engine/core/Random.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Animation.h"
#include "engine/scene/Timer.h"
#include "game/Player/DefaultPlayer.h"

namespace kv {

namespace {

/// A twinkle: the star spins once while it swells and settles.
std::shared_ptr<Animation> star_idle() {
    auto idle = std::make_shared<Animation>(0.8);
    idle->add_value_track("Sprite", &Node2D::set_scale)
        .key(0.0, Vec2{1.0f, 1.0f})
        .key(0.3, Vec2{1.3f, 1.3f}, Trans::Quad, Ease::Out)
        .key(0.8, Vec2{1.0f, 1.0f});
    idle->add_value_track("Sprite", &Node2D::set_rotation)
        .key(0.0, 0.0f, Trans::Cubic, Ease::InOut)
        .key(0.8, static_cast<float>(2.0 * std::numbers::pi));
    return idle;
}

}  // namespace

CollectableStar::CollectableStar(std::string name)
    : Collectable(std::move(name), "Assets/Imgs/Collectables/star.png") {
    add_to_group(GROUP);
    make_child<Timer>("Timer");
    add_idle_animation(star_idle());
}

void CollectableStar::start_idle() {
    auto* timer = get_node_as<Timer>("Timer");
    if (timer == nullptr) {
        return;
    }
    timer->set_one_shot(false);
    // Every call adds a connection, so a second start_idle would play the idle twice per timeout.
    timer->timeout.connect(sigc::mem_fun(*this, &CollectableStar::play_idle));
    // The first twinkle waits for a whole period: a draw of 4.2 means twinkles at 4.2 s, 8.4 s and
    // so on.
    timer->start(Random::global().randf_range(IDLE_MIN, IDLE_MAX));
}

void CollectableStar::act_on(DefaultPlayer& player) {
    player.collect_a_star();
}

}  // namespace kv
