/*
 * Turns a recorded mass into a planet's radius, picture and role cues. The mass and the group tags
 * have to be in place before _ready, which reads them once: it fixes the radius, and the scales of
 * the picture and of both cues follow from that radius. Without a picture of its own, the planet
 * gets one from its look number or, when that is negative, from its name.
 */
#include "game/Massive/Planet.h"

#include <cmath>
#include <memory>

#include "engine/core/PortableMath.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Animation.h"
#include "engine/scene/AnimationPlayer.h"

namespace kv {

namespace {
constexpr double BASE_RADIUS = 30.0;
}  // namespace

Planet::Planet(std::string name) : MassiveCore(std::move(name)) {}

void Planet::apply_record(const ItemRecord& item) {
    // A record without a mass leaves the planet's present mass as it is.
    if (item.mass) {
        set_mass(*item.mass);
    }
    // Tagging first means the removal below finds the tag whether or not the planet already had
    // it.
    add_to_group("target");
    if (!item.target) {
        remove_from_group("target");
    }
}

double Planet::radius_for_mass(double mass) {
    // The + 1 gives a massless planet the base radius, and the absolute value keeps the fractional
    // power defined for negative masses. A mass of 127.5 gives 256^0.125 = 2, so a radius of 60.
    return portable::pow(std::fabs(mass) / 0.5 + 1.0, 0.125) * BASE_RADIUS;
}

std::string Planet::picture_for_look(int look) {
    // C++ remainders keep the sign of the dividend, hence the second step: −1 becomes 4 and picks
    // planet_5, while 7 becomes 2 and picks planet_3.
    const int n = ((look % LOOK_COUNT) + LOOK_COUNT) % LOOK_COUNT;
    return "Assets/Imgs/Massive/planet_" + std::to_string(n + 1) + ".png";
}

int Planet::look_for_name(const std::string& name) {
    // A stable hash (not std::hash) keeps looks the same across builds.
    unsigned h = 2166136261u;
    for (char c : name) {
        // The cast keeps bytes above 127 from being sign-extended where char is signed; the
        // product wraps, which unsigned arithmetic defines.
        h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    }
    return static_cast<int>(h % LOOK_COUNT);
}

float Planet::picture_scale(double mass) {
    return static_cast<float>(radius_for_mass(mass) / BASE_RADIUS);
}

void Planet::_ready() {
    MassiveCore::_ready();
    set_radius(radius_for_mass(mass_));
    if (auto* sprite = dynamic_cast<Sprite*>(find_child("Sprite"))) {
        if (!sprite->get_texture()) {
            sprite->set_texture(picture_for_look(look < 0 ? look_for_name(get_name()) : look));
        }
        const float s = static_cast<float>(radius_ / BASE_RADIUS);
        sprite->set_scale({s, s});
    }
    add_role_cues();
}

void Planet::add_role_cues() {
    const float s = static_cast<float>(radius_ / BASE_RADIUS);
    // A deadly planet glows red behind its picture; the target wears a pulsing green
    // beacon, so the two never look alike (a planet may be both).
    if (is_in_group("deadly") && !find_child("DangerRim")) {
        auto* rim = make_child<Sprite>("DangerRim", "Assets/Imgs/Massive/danger_rim.png");
        rim->set_scale({s, s});
        move_child(rim, 0);
    }
    if (is_in_group("target") && !find_child("TargetBeacon")) {
        make_child<Sprite>("TargetBeacon", "Assets/Imgs/Massive/target_ring.png")
            ->set_scale({s, s});
        // The pulse loops, so its last keys repeat the first ones and the beacon does not jump at
        // the wrap; the peak is at 0.8 s.
        auto pulse = std::make_shared<Animation>(BEACON_PERIOD, true);
        pulse->add_value_track("TargetBeacon", &Node2D::set_scale)
            .key(0.0, Vec2{s, s}, Trans::Quad, Ease::InOut)
            .key(BEACON_PERIOD / 2.0, Vec2{s * 1.12f, s * 1.12f}, Trans::Quad, Ease::InOut)
            .key(BEACON_PERIOD, Vec2{s, s});
        pulse->add_value_track("TargetBeacon", &CanvasItem::set_modulate)
            .key(0.0, Color{1, 1, 1, 1})
            .key(BEACON_PERIOD / 2.0, Color{1, 1, 1, 0.55f})
            .key(BEACON_PERIOD, Color{1, 1, 1, 1});
        auto* player = make_child<AnimationPlayer>("BeaconPlayer");
        player->add_animation("pulse", std::move(pulse));
        player->play("pulse");
    }
}

}  // namespace kv
