#pragma once

namespace kv {

/// Registers "Massive/BinaryMassivesSystem" and "Massive/TriMassivesSystem".
void register_orbiting_system_templates();

}  // namespace kv
