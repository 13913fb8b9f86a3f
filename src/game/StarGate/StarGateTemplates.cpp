#include "game/StarGate/StarGateTemplates.h"

#include "engine/scene/Templates.h"
#include "game/StarGate/StarGateEntry.h"
#include "game/StarGate/StarGateExit.h"
#include "game/StarGate/StarGateExit2.h"

namespace kv {

void register_star_gate_templates() {
    Templates::add("StarGate/StarGateEntry", [] { return std::make_unique<StarGateEntry>(); });
    Templates::add("StarGate/StarGateExit", [] { return std::make_unique<StarGateExit>(); });
    Templates::add("StarGate/StarGateExit2", [] { return std::make_unique<StarGateExit2>(); });
}

}  // namespace kv
