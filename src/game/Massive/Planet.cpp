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

std::string Planet::picture_for_look(int look) {
    const int n = ((look % LOOK_COUNT) + LOOK_COUNT) % LOOK_COUNT;
    return "Assets/Imgs/Massive/planet_" + std::to_string(n + 1) + ".png";
}

void Planet::_ready() {
    MassiveCore::_ready();
    set_radius(radius_for_mass(mass_));
    if (auto* sprite = dynamic_cast<Sprite*>(find_child("Sprite"))) {
        if (!sprite->get_texture()) {
            int chosen = look;
            if (chosen < 0) {
                // A stable hash (not std::hash) keeps looks the same across builds.
                unsigned h = 2166136261u;
                for (char c : get_name()) {
                    h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
                }
                chosen = static_cast<int>(h % LOOK_COUNT);
            }
            sprite->set_texture(picture_for_look(chosen));
        }
        const float s = static_cast<float>(radius_ / BASE_RADIUS);
        sprite->set_scale({s, s});
    }
}

}  // namespace kv
