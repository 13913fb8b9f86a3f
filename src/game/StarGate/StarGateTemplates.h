#pragma once

namespace kv {

/// Registers "StarGate/StarGateEntry", "StarGate/StarGateExit" and "StarGate/StarGateExit2".
void register_star_gate_templates();

}  // namespace kv
