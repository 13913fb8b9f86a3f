#pragma once

namespace kv {

/// Registers "Collectables/CollectableStar" and "Collectables/Power".
void register_collectable_templates();

}  // namespace kv
