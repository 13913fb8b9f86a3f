#pragma once

namespace kv {

/// Registers the tutorial overlays levels name in their "tutorial" key (once).
void register_tutorial_templates();

}  // namespace kv
