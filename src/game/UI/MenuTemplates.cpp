/*
 * Ties each menu class to a template name through a factory, so that a screen or a part can be
 * made by name. Registering builds none of them; an object comes into being when its factory is
 * called.
 */
#include "game/UI/MenuTemplates.h"

#include "engine/scene/Templates.h"
#include "game/UI/BoughtSuperItem.h"
#include "game/UI/BuyShipSuggestion.h"
#include "game/UI/DiscretSwip.h"
#include "game/UI/ItemsSectionTitle.h"
#include "game/UI/LevelCard.h"
#include "game/UI/Levels.h"
#include "game/UI/LevelsGroup.h"
#include "game/UI/RateUs.h"
#include "game/UI/Settings.h"
#include "game/UI/Shop.h"
#include "game/UI/SpacecraftShopItem.h"
#include "game/UI/SuperitemShopItem.h"
#include "game/UI/SwipeScrollContainer.h"

namespace kv {

namespace {

// T needs a constructor without arguments. The lambda captures nothing, so it stays valid after
// this call returns, and each use makes a separate object.
template <class T>
void add(const char* name) {
    Templates::add(name, [] { return std::make_unique<T>(); });
}

}  // namespace

void register_menu_templates() {
    add<Levels>("UI/Levels");
    add<LevelsGroup>("UI/LevelsGroup");
    add<LevelCard>("UI/Level");
    add<DiscretSwip>("UI/DiscretSwip");
    add<Shop>("UI/Shop");
    add<SpacecraftShopItem>("UI/SpacecraftShopItem");
    add<SuperitemShopItem>("UI/SuperitemShopItem");
    add<BoughtSuperItem>("UI/BoughtSuperItem");
    add<ItemsSectionTitle>("UI/ItemsSectionTitle");
    add<SwipeScrollContainer>("UI/SwipeScrollContainer");
    add<Settings>("UI/Settings");
    add<RateUs>("UI/RateUs");
    add<BuyShipSuggestion>("UI/BuyShipSuggestion");
}

}  // namespace kv
