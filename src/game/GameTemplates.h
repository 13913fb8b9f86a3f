#pragma once

namespace kv {

/// Registers every game template by name ("Player/Default", "Massive/Planet", …).
/// Every program calls this once at start; calling it again is harmless.
void register_game_templates();

}  // namespace kv
