/*
 * Ties each screen, popup and reusable part to the string it is created by. register_ui_templates
 * is a flat list of Templates::add calls, one class and one name each, so it has to run before
 * anything asks for one of these names. The names are plain strings that the compiler can't check
 * against their users: changing one here means changing it wherever it is asked for, and a new
 * template needs its header above and its own line below.
 */
#include "game/UI/UITemplates.h"

#include "engine/scene/Templates.h"
#include "game/UI/AdPlaceholder.h"
#include "game/UI/BoughtSuperItem.h"
#include "game/UI/BuyShipSuggestion.h"
#include "game/UI/DiscretSwip.h"
#include "game/UI/Home.h"
#include "game/UI/ItemsSectionTitle.h"
#include "game/UI/LevelCard.h"
#include "game/UI/Levels.h"
#include "game/UI/LevelsGroup.h"
#include "game/UI/PausePopup/PausePopup.h"
#include "game/UI/PausePopup/PausePopupPlayerLevels.h"
#include "game/UI/RateUs.h"
#include "game/UI/Settings.h"
#include "game/UI/Shop.h"
#include "game/UI/SpacecraftShopItem.h"
#include "game/UI/SuperitemShopItem.h"
#include "game/UI/SwipeScrollContainer.h"
#include "game/UI/ThereIsNoMoreLevels.h"
#include "game/UI/TopBar/HUD.h"
#include "game/UI/TopBar/HUDPlayerLevels.h"
#include "game/UI/UnlockLevelsGroup.h"
#include "game/UI/WinPopup/WinPopup.h"
#include "game/UI/WinPopup/WinPopupCreatedLevels.h"

namespace kv {

// One line per screen, popup or part of one.
void register_ui_templates() {
    Templates::add<Home>("UI/Home");
    Templates::add<HUD>("UI/TopBar/HUD");
    // Its node name defaults to "HUD", so the registered name and not the node name tells it from
    // the built-in levels' HUD.
    Templates::add<HUDPlayerLevels>("UI/TopBar/HUDPlayerLevels");
    Templates::add<WinPopup>("UI/WinPopup/WinPopup");
    Templates::add<WinPopupCreatedLevels>("UI/WinPopup/WinPopupCreatedLevels");
    Templates::add<PausePopup>("UI/PausePopup/PausePopup");
    Templates::add<PausePopupPlayerLevels>("UI/PausePopup/PausePopupPlayerLevels");
    Templates::add<UnlockLevelsGroup>("UI/UnlockLevelsGroup");
    Templates::add<ThereIsNoMoreLevels>("UI/ThereIsNoMoreLevels");
    Templates::add<AdPlaceholder>("UI/AdPlaceholder");
    Templates::add<Levels>("UI/Levels");
    Templates::add<LevelsGroup>("UI/LevelsGroup");
    // The one entry whose class and name differ: LevelCard answers to "UI/Level".
    Templates::add<LevelCard>("UI/Level");
    Templates::add<DiscretSwip>("UI/DiscretSwip");
    Templates::add<Shop>("UI/Shop");
    Templates::add<SpacecraftShopItem>("UI/SpacecraftShopItem");
    Templates::add<SuperitemShopItem>("UI/SuperitemShopItem");
    Templates::add<BoughtSuperItem>("UI/BoughtSuperItem");
    Templates::add<ItemsSectionTitle>("UI/ItemsSectionTitle");
    Templates::add<SwipeScrollContainer>("UI/SwipeScrollContainer");
    Templates::add<Settings>("UI/Settings");
    Templates::add<RateUs>("UI/RateUs");
    Templates::add<BuyShipSuggestion>("UI/BuyShipSuggestion");
}

}  // namespace kv
