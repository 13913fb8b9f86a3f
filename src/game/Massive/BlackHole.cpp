/*
 * Keeps a black hole's size and effects in step with its mass and its anti-matter flag, and
 * animates them. Changes to either go through set_mass, which calls set_up once the effect parts
 * exist; _ready repeats the call for values stored before that. _process then turns the swirl or
 * spreads the rings, at a pace set by motion_, which freez and unfreez switch. Parts are looked up
 * by name at each use.
 */
#include "game/Massive/BlackHole.h"

#include <cmath>
#include <numbers>
#include <string>

#include "engine/core/PortableMath.h"
#include "engine/render/CPUParticles2D.h"
#include "engine/render/Sprite.h"

namespace kv {

namespace {
// Child names count from 1 while the loops count from 0: index 0 gives "PushRipple1".
std::string ripple_name(int i) {
    return "PushRipple" + std::to_string(i + 1);
}
// How much of its motion a frozen hole keeps (its particles live 3.5 times longer).
constexpr double FROZEN_MOTION = BlackHole::NORMAL_LIFETIME / BlackHole::FROZEN_LIFETIME;
}  // namespace

BlackHole::BlackHole(std::string name) : MassiveCore(std::move(name)) {}

// Mass 0 gives a radius of 30, and a mass of 100 or -100 gives 2^0.4 × 30, about 39.6. set_up
// works out the same formula, so the two must change together.
double BlackHole::radius_for_mass(double mass) {
    return portable::pow(std::fabs(mass) / DEFAULT_MASS + 1.0, 0.4) * DEFAULT_RADIUS;
}

CPUParticles2D* BlackHole::get_inward() const {
    return dynamic_cast<CPUParticles2D*>(find_child("Particles2DInward"));
}

CPUParticles2D* BlackHole::get_outward() const {
    return dynamic_cast<CPUParticles2D*>(find_child("Particles2DOutward"));
}

void BlackHole::apply_record(const ItemRecord& item) {
    set_mass(item.mass.value_or(MassiveCore::DEFAULT_MASS));
    set_anti_matter(item.anti_matter);
}

void BlackHole::set_mass(double new_mass) {
    MassiveCore::set_mass(new_mass);
    if (get_inward() && get_outward() && find_child("AntiMatterBlackHoleSign")) {
        set_up();
    }
}

void BlackHole::set_anti_matter(bool new_anti_matter) {
    MassiveCore::set_anti_matter(new_anti_matter);
    // The mass stays the same; the call is there for the set_up inside it, which switches the
    // effects to the new flag.
    set_mass(mass_);
}

void BlackHole::set_up() {
    CPUParticles2D* inward = get_inward();
    CPUParticles2D* outward = get_outward();
    auto* sign = dynamic_cast<CanvasItem*>(find_child("AntiMatterBlackHoleSign"));
    if (!inward || !outward || !sign) {
        return;
    }
    // The look follows the flag, not the sign of the mass.
    CPUParticles2D* shown = anti_matter_ ? outward : inward;
    CPUParticles2D* hidden = anti_matter_ ? inward : outward;
    shown->show();
    // An emitter that is already running is left alone, so a mere change of mass does not switch
    // it on again.
    if (!shown->is_emitting()) {
        shown->set_emitting(true);
    }
    hidden->hide();
    hidden->set_emitting(false);
    sign->set_visible(anti_matter_);
    if (auto* swirl = dynamic_cast<CanvasItem*>(find_child("Swirl"))) {
        swirl->set_visible(!anti_matter_);
    }
    for (int i = 0; i < RIPPLE_COUNT; ++i) {
        if (auto* ripple = dynamic_cast<CanvasItem*>(find_child(ripple_name(i)))) {
            ripple->set_visible(anti_matter_);
        }
    }
    if (auto* sprite = dynamic_cast<Sprite*>(find_child("Sprite"))) {
        sprite->set_texture(anti_matter_ ? "Assets/Imgs/Massive/anti_matter_hole.png"
                                         : "Assets/Imgs/Massive/black_hole.png");
    }

    const double ratio = portable::pow(std::fabs(mass_) / DEFAULT_MASS + 1.0, 0.4);
    set_radius(ratio * DEFAULT_RADIUS);
    const Vec2 scale{static_cast<float>(ratio), static_cast<float>(ratio)};
    // The rings are left out because _process sets their scale on every frame.
    for (const char* part : {"Sprite", "Swirl"}) {
        if (auto* sprite = dynamic_cast<Node2D*>(find_child(part))) {
            sprite->set_scale(scale);
        }
    }
    inward->set_scale(scale);
    outward->set_scale(scale);
}

void BlackHole::freez() {
    CPUParticles2D* slowed = mass_ > 0.0 ? get_inward() : get_outward();
    if (slowed) {
        slowed->set_lifetime(static_cast<float>(FROZEN_LIFETIME));
    }
    // Assigned rather than multiplied, so repeated calls slow the hole no further and a single
    // unfreez brings back full motion. The share is 2 ÷ 7, about 0.29.
    motion_ = FROZEN_MOTION;
}

void BlackHole::unfreez() {
    // Both emitters are reset, whichever of them was slowed.
    for (CPUParticles2D* p : {get_inward(), get_outward()}) {
        if (p) {
            p->set_lifetime(static_cast<float>(NORMAL_LIFETIME));
        }
    }
    motion_ = 1.0;
}

void BlackHole::_ready() {
    MassiveCore::_ready();
    set_mass(mass_);
    set_process(true);
}

void BlackHole::_process(double delta) {
    const double step = delta * motion_;
    // The clock gathers slowed time, so the rings change pace on a freeze without jumping to
    // another phase.
    clock_ += step;
    const double ratio = std::pow(std::fabs(mass_) / DEFAULT_MASS + 1.0, 0.4);
    if (!anti_matter_) {
        if (auto* swirl = dynamic_cast<Node2D*>(find_child("Swirl"))) {
            // The arms wind inward clockwise, so turning clockwise draws matter in.
            swirl->set_rotation(swirl->get_rotation() +
                                static_cast<float>(step * SWIRL_SPEED * 2.0 * std::numbers::pi));
        }
        return;
    }
    for (int i = 0; i < RIPPLE_COUNT; ++i) {
        auto* ripple = dynamic_cast<Node2D*>(find_child(ripple_name(i)));
        if (!ripple) {
            continue;
        }
        // The rings are a third of a period apart. With clock_ at 0.9, half of the 1.8 s period,
        // their phases are 0.5, 0.83 and 0.17, the last one wrapped round from 1.17.
        const double phase =
            std::fmod(clock_ / RIPPLE_PERIOD + static_cast<double>(i) / RIPPLE_COUNT, 1.0);
        // A ring grows from 0.45 to 1.2 times the hole's ratio while its opacity falls from 0.8 to
        // 0, so it has faded out by the time its phase wraps and it starts small again. At phase
        // 0.5 the factor is 0.825 and the opacity 0.4.
        const auto s = static_cast<float>(ratio * (0.45 + 0.75 * phase));
        ripple->set_scale({s, s});
        ripple->set_modulate(Color{1.0f, 1.0f, 1.0f, static_cast<float>(0.8 * (1.0 - phase))});
    }
}

}  // namespace kv
