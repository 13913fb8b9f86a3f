#include "game/GameTemplates.h"

#include "engine/scene/Templates.h"
#include "game/Collectables/CollectableTemplates.h"
#include "game/Editor/EditorTemplates.h"
#include "game/Levels/Level.h"
#include "game/Levels/Tutorials/TutorialTemplates.h"
#include "game/Massive/MassiveTemplates.h"
#include "game/Massive/OrbitingSystemTemplates.h"
#include "game/Player/PlayerTemplates.h"
#include "game/StarGate/StarGateTemplates.h"
#include "game/UI/MenuTemplates.h"
#include "game/UI/UITemplates.h"

namespace kv {

// Each subsystem registers its own templates; add a line per subsystem here.
void register_game_templates() {
    register_massive_templates();
    register_player_templates();
    register_orbiting_system_templates();
    register_star_gate_templates();
    register_collectable_templates();
    register_ui_templates();
    register_menu_templates();
    register_editor_templates();
    register_tutorial_templates();
    Templates::add("Levels/Level", [] { return std::make_unique<Level>(); });
}

}  // namespace kv
