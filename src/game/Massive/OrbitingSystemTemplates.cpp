#include "game/Massive/OrbitingSystemTemplates.h"

#include "engine/scene/Templates.h"
#include "game/Massive/BinaryMassivesSystem.h"
#include "game/Massive/TriMassivesSystem.h"

namespace kv {

void register_orbiting_system_templates() {
    Templates::add("Massive/BinaryMassivesSystem",
                   [] { return std::make_unique<BinaryMassivesSystem>(); });
    Templates::add("Massive/TriMassivesSystem",
                   [] { return std::make_unique<TriMassivesSystem>(); });
}

}  // namespace kv
