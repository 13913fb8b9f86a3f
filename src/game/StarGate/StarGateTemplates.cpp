/*
 * Ties each star gate class to a template name; this has to run before Templates is asked for one
 * of these names.
 */
#include "game/StarGate/StarGateTemplates.h"

#include "engine/scene/Templates.h"
#include "game/StarGate/StarGateEntry.h"
#include "game/StarGate/StarGateExit.h"
#include "game/StarGate/StarGateExit2.h"

namespace kv {

void register_star_gate_templates() {
    Templates::add<StarGateEntry>("StarGate/StarGateEntry");
    Templates::add<StarGateExit>("StarGate/StarGateExit");
    Templates::add<StarGateExit2>("StarGate/StarGateExit2");
}

}  // namespace kv
