/*
 * Brings a swallowed craft back in two timed steps: spits_player_out hides it here and starts a
 * swell, _release_player lets it fly on, and _finish_animation restores the exhaust and the exit's
 * size. The exit's Tween does the timing; without one, both steps run at once. Apart from that,
 * the exit spins each frame and keeps its mark upright.
 */
#include "game/StarGate/StarGateExit.h"

#include <cmath>
#include <numbers>

#include "engine/render/CPUParticles2D.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Tween.h"
#include "game/Player/DefaultPlayer.h"
#include "game/StarGate/GatePairMark.h"

namespace kv {

StarGateExit::StarGateExit(std::string name) : Node2D(std::move(name)) {
    add_to_group("stargate");
    make_child<Sprite>("Sprite", "Assets/Imgs/StarGate/swirl_exit.png");
    mark_ = make_child<GatePairMark>();  // numbered by its entry
    make_child<Tween>("Tween");
}

Tween* StarGateExit::get_tween() const {
    return get_node_as<Tween>("Tween");
}

void StarGateExit::apply_record(const ItemRecord& item) {
    // A record without a spin leaves the default of 0.005.
    if (item.radial_velocity) {
        radial_velocity = *item.radial_velocity;
    }
}

void StarGateExit::_ready() {
    Node2D::_ready();
    // A still exit never spins its mark upright, and the level may have turned it.
    mark_->hold_still(get_rotation());
    // Decided once, from the speed at this moment, so apply_record has to come first.
    set_process(radial_velocity != 0.0);
}

void StarGateExit::_process(double /*delta*/) {
    constexpr double tau = 2.0 * std::numbers::pi;
    set_rotation(static_cast<float>(
        std::fmod(static_cast<double>(get_rotation()) + radial_velocity * spin_factor, tau)));
    mark_->hold_still(get_rotation());
}

void StarGateExit::spits_player_out(DefaultPlayer* player) {
    if (player == nullptr) {
        return;
    }
    player->hide();
    player->set_global_position(get_global_position());
    if (CPUParticles2D* exhaust = player->get_exhaust()) {
        // Stays off past the release: _finish_animation turns it on 0.1 s after the craft is shown
        // again.
        exhaust->set_emitting(false);
    }
    Tween* tween = get_tween();
    if (tween == nullptr) {
        _release_player(player);
        _finish_animation(player);
        return;
    }
    tween->interpolate_property(this, &Node2D::set_scale, get_scale(),
                                Vec2{SWELL_SCALE, SWELL_SCALE}, PULSE_TIME, Trans::Back, Ease::In);
    // Falls halfway through the swell, so the craft leaves while the exit is still growing.
    tween->interpolate_callback(player, HIDDEN_TIME, [this, player] { _release_player(player); });
    tween->interpolate_callback(player, PULSE_TIME, [this, player] { _finish_animation(player); });
    tween->start();
}

// The velocity is left alone, so the craft keeps what it had or what a derived exit has set
// meanwhile.
void StarGateExit::_release_player(DefaultPlayer* player) {
    player->show();
    player->set_physics_process(true);
    player->set_process(true);
}

void StarGateExit::_finish_animation(DefaultPlayer* player) {
    CPUParticles2D* exhaust = player->get_exhaust();
    Tween* tween = get_tween();
    if (exhaust != nullptr) {
        exhaust->set_emitting(true);
    }
    if (tween == nullptr) {
        set_scale({1.0f, 1.0f});
        return;
    }
    if (exhaust != nullptr) {
        tween->interpolate_property(exhaust, &CPUParticles2D::set_amount, 1, 50, EXHAUST_RAMP,
                                    Trans::Cubic, Ease::In);
    }
    // Starts from the scale the swell has reached and takes 0.3 s, so the exit is back to normal
    // size about 0.5 s after the contact.
    tween->interpolate_property(this, &Node2D::set_scale, get_scale(), Vec2{1.0f, 1.0f},
                                EXHAUST_RAMP, Trans::Cubic, Ease::In);
    tween->start();
}

}  // namespace kv
