#include "game/UI/UITemplates.h"

#include "engine/scene/Templates.h"
#include "game/UI/AdPlaceholder.h"
#include "game/UI/Home.h"
#include "game/UI/PausePopup/PausePopup.h"
#include "game/UI/PausePopup/PausePopupPlayerLevels.h"
#include "game/UI/ThereIsNoMoreLevels.h"
#include "game/UI/TopBar/HUD.h"
#include "game/UI/TopBar/HUDPlayerLevels.h"
#include "game/UI/UnlockLevelsGroup.h"
#include "game/UI/WinPopup/WinPopup.h"
#include "game/UI/WinPopup/WinPopupCreatedLevels.h"

namespace kv {

// One line per screen or popup.
void register_ui_templates() {
    Templates::add("UI/Home", [] { return std::make_unique<Home>(); });
    Templates::add("UI/TopBar/HUD", [] { return std::make_unique<HUD>(); });
    Templates::add("UI/TopBar/HUDPlayerLevels", [] { return std::make_unique<HUDPlayerLevels>(); });
    Templates::add("UI/WinPopup/WinPopup", [] { return std::make_unique<WinPopup>(); });
    Templates::add("UI/WinPopup/WinPopupCreatedLevels",
                   [] { return std::make_unique<WinPopupCreatedLevels>(); });
    Templates::add("UI/PausePopup/PausePopup", [] { return std::make_unique<PausePopup>(); });
    Templates::add("UI/PausePopup/PausePopupPlayerLevels",
                   [] { return std::make_unique<PausePopupPlayerLevels>(); });
    Templates::add("UI/UnlockLevelsGroup", [] { return std::make_unique<UnlockLevelsGroup>(); });
    Templates::add("UI/ThereIsNoMoreLevels",
                   [] { return std::make_unique<ThereIsNoMoreLevels>(); });
    Templates::add("UI/AdPlaceholder", [] { return std::make_unique<AdPlaceholder>(); });
}

}  // namespace kv
