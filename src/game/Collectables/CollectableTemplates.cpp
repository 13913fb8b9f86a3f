/*
 * Ties template paths to item classes; the ItemKinds table names the same paths, so both must
 * change together.
 */
#include "game/Collectables/CollectableTemplates.h"

#include "engine/scene/Templates.h"
#include "game/Collectables/CollectableStar.h"
#include "game/Collectables/Power.h"

namespace kv {

void register_collectable_templates() {
    Templates::add<CollectableStar>("Collectables/CollectableStar");
    Templates::add<Power>("Collectables/Power");
}

}  // namespace kv
