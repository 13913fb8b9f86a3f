#include "game/Collectables/CollectableTemplates.h"

#include "engine/scene/Templates.h"
#include "game/Collectables/CollectableStar.h"
#include "game/Collectables/Power.h"

namespace kv {

void register_collectable_templates() {
    Templates::add("Collectables/CollectableStar",
                   [] { return std::make_unique<CollectableStar>(); });
    Templates::add("Collectables/Power", [] { return std::make_unique<Power>(); });
}

}  // namespace kv
