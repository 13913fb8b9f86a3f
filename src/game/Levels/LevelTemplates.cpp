/*
 * Fills the template registry with what levels are made from: each family of bodies, craft, gates,
 * collectables and tutorials registers itself through its own function, then the level and the
 * daily screen are added directly under their path names.
 */
#include "game/Levels/LevelTemplates.h"

#include <memory>

#include "engine/scene/Templates.h"
#include "game/Collectables/CollectableTemplates.h"
#include "game/Levels/Daily.h"
#include "game/Levels/Level.h"
#include "game/Levels/Tutorials/TutorialTemplates.h"
#include "game/Massive/MassiveTemplates.h"
#include "game/Massive/OrbitingSystemTemplates.h"
#include "game/Player/PlayerTemplates.h"
#include "game/StarGate/StarGateTemplates.h"

namespace kv {

void register_level_templates() {
    register_massive_templates();
    register_player_templates();
    register_orbiting_system_templates();
    register_star_gate_templates();
    register_collectable_templates();
    register_tutorial_templates();
    Templates::add<Level>("Levels/Level");
    // A screen, but it makes and runs levels: it lives with them.
    Templates::add<Daily>("UI/Daily");
}

}  // namespace kv
