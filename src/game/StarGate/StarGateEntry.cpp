#include "game/StarGate/StarGateEntry.h"

#include <cmath>
#include <numbers>

#include "engine/core/Log.h"
#include "engine/render/CPUParticles2D.h"
#include "engine/render/Sprite.h"
#include "game/Player/DefaultPlayer.h"
#include "game/StarGate/StarGateExit.h"

namespace kv {

StarGateEntry::StarGateEntry(std::string name) : KinematicBody2D(std::move(name)) {
    add_to_group("stargate");
    make_child<CollisionShape2D>("CollisionShape2D", RADIUS);
    make_child<Sprite>("Sprite", "Assets/Imgs/StarGate/swirl_entry.png");
}

StarGateExit* StarGateEntry::get_exit() const {
    if (exit_path.is_empty()) {
        return nullptr;
    }
    return get_node_as<StarGateExit>(exit_path);
}

void StarGateEntry::_ready() {
    KinematicBody2D::_ready();
    if (get_exit() == nullptr) {
        log_error(
            "Star gate entry {} does not know where to send the spacecraft: connect it to an "
            "exit (exit_path \"{}\")",
            get_path(), exit_path.is_empty() ? std::string("none") : exit_path.to_string());
    }
    set_process(true);
}

void StarGateEntry::_process(double /*delta*/) {
    constexpr double tau = 2.0 * std::numbers::pi;
    set_rotation(static_cast<float>(
        std::fmod(static_cast<double>(get_rotation()) + SPIN_PER_FRAME * spin_factor, tau)));
}

void StarGateEntry::on_collision(DefaultPlayer* player) {
    if (player == nullptr) {
        return;
    }
    if (CPUParticles2D* exhaust = player->get_exhaust()) {
        exhaust->restart();
    }
    player->set_physics_process(false);
    player->set_process(false);
    if (StarGateExit* exit = get_exit()) {
        exit->spits_player_out(player);
    }
}

void StarGateEntry::_on_StarGate_body_entered(Node* body) {
    on_collision(dynamic_cast<DefaultPlayer*>(body));
}

}  // namespace kv
