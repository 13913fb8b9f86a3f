#include "game/GameTemplates.h"

#include "engine/scene/Templates.h"
#include "game/Levels/Level.h"
#include "game/Massive/MassiveTemplates.h"
#include "game/Player/PlayerTemplates.h"

namespace kv {

// Each subsystem registers its own templates; add a line per subsystem here.
void register_game_templates() {
    register_massive_templates();
    register_player_templates();
    Templates::add("Levels/Level", [] { return std::make_unique<Level>(); });
}

}  // namespace kv
