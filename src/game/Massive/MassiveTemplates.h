#pragma once

namespace kv {

/// Registers "Massive/Planet" and "Massive/BlackHole".
void register_massive_templates();

}  // namespace kv
