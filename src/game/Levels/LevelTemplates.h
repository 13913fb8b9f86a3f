#pragma once

namespace kv {

/// Registers the templates a level is built from: the spacecraft, the massive bodies,
/// gates, collectables, tutorials and "Levels/Level". Calling it again is harmless.
void register_level_templates();

}  // namespace kv
