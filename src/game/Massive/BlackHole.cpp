#include "game/Massive/BlackHole.h"

#include <cmath>

#include "engine/render/CPUParticles2D.h"
#include "engine/render/Sprite.h"

namespace kv {

BlackHole::BlackHole(std::string name) : MassiveCore(std::move(name)) {}

double BlackHole::radius_for_mass(double mass) {
    return std::pow(std::fabs(mass) / DEFAULT_MASS + 1.0, 0.4) * DEFAULT_RADIUS;
}

CPUParticles2D* BlackHole::get_inward() const {
    return dynamic_cast<CPUParticles2D*>(find_child("Particles2DInward"));
}

CPUParticles2D* BlackHole::get_outward() const {
    return dynamic_cast<CPUParticles2D*>(find_child("Particles2DOutward"));
}

void BlackHole::set_mass(double new_mass) {
    MassiveCore::set_mass(new_mass);
    if (get_inward() && get_outward() && find_child("AntiMatterBlackHoleSign")) {
        set_up();
    }
}

void BlackHole::set_anti_matter(bool new_anti_matter) {
    MassiveCore::set_anti_matter(new_anti_matter);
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
    if (!shown->is_emitting()) {
        shown->set_emitting(true);
    }
    hidden->hide();
    hidden->set_emitting(false);
    sign->set_visible(anti_matter_);

    const double ratio = std::pow(std::fabs(mass_) / DEFAULT_MASS + 1.0, 0.4);
    set_radius(ratio * DEFAULT_RADIUS);
    const Vec2 scale{static_cast<float>(ratio), static_cast<float>(ratio)};
    if (auto* sprite = dynamic_cast<Node2D*>(find_child("Sprite"))) {
        sprite->set_scale(scale);
    }
    inward->set_scale(scale);
    outward->set_scale(scale);
}

void BlackHole::freez() {
    CPUParticles2D* slowed = mass_ > 0.0 ? get_inward() : get_outward();
    if (slowed) {
        slowed->set_lifetime(static_cast<float>(FROZEN_LIFETIME));
    }
}

void BlackHole::unfreez() {
    for (CPUParticles2D* p : {get_inward(), get_outward()}) {
        if (p) {
            p->set_lifetime(static_cast<float>(NORMAL_LIFETIME));
        }
    }
}

void BlackHole::_ready() {
    MassiveCore::_ready();
    set_mass(mass_);
}

}  // namespace kv
