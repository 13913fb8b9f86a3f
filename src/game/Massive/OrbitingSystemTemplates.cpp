/*
 * Binds each orbiting-system class to the path under which the Templates registry knows it, in one
 * call.
 */
#include "game/Massive/OrbitingSystemTemplates.h"

#include "engine/scene/Templates.h"
#include "game/Massive/BinaryMassivesSystem.h"
#include "game/Massive/TriMassivesSystem.h"

namespace kv {

void register_orbiting_system_templates() {
    Templates::add<BinaryMassivesSystem>("Massive/BinaryMassivesSystem");
    Templates::add<TriMassivesSystem>("Massive/TriMassivesSystem");
}

}  // namespace kv
