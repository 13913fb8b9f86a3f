/*
 * Dresses the target planet for the canvas. The constructor picks a look from its first name, and
 * enter_canvas picks it again from the name held then, before it sizes the sprite, the ring and
 * the selection square by one scale.
 */
#include "game/Editor/ItemsIndicators/TargetPlanetIndic.h"

#include "engine/render/Sprite.h"
#include "game/Massive/MassiveCore.h"
#include "game/Massive/Planet.h"

namespace kv {

TargetPlanetIndic::TargetPlanetIndic(std::string name)
    : NoRotationIndicator(name, LevelItemKind::PLANET,
                          Planet::picture_for_look(Planet::look_for_name(name))) {}

void TargetPlanetIndic::enter_canvas() {
    NoRotationIndicator::enter_canvas();
    // Named now (an imported level's target may be called otherwise): the look follows.
    get_sprite()->set_texture(Planet::picture_for_look(Planet::look_for_name(get_name())));
    const float s = Planet::picture_scale(MassiveCore::DEFAULT_MASS);
    get_sprite()->set_scale({s, s});
    // Entering the canvas again must not add a second ring.
    if (find_child("TargetBeacon") == nullptr) {
        make_child<Sprite>("TargetBeacon", "Assets/Imgs/Massive/target_ring.png")
            ->set_scale({s, s});
    }
    fit_selection_square(s);
}

}  // namespace kv
