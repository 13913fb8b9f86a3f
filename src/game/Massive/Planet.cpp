#include "game/Massive/Planet.h"

#include <cmath>

#include "engine/render/Sprite.h"

namespace kv {

namespace {
constexpr double BASE_RADIUS = 30.0;
}  // namespace

Planet::Planet(std::string name) : MassiveCore(std::move(name)) {}

double Planet::radius_for_mass(double mass) {
    return std::pow(std::fabs(mass) / 0.5 + 1.0, 0.125) * BASE_RADIUS;
}

void Planet::_ready() {
    MassiveCore::_ready();
    set_radius(radius_for_mass(mass_));
    if (auto* sprite = dynamic_cast<Sprite*>(find_child("Sprite"))) {
        const float s = static_cast<float>(radius_ / BASE_RADIUS);
        sprite->set_scale({s, s});
    }
}

}  // namespace kv
