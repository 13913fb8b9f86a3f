#include "game/Editor/EditorTemplates.h"

#include "engine/scene/Templates.h"
#include "game/Editor/ItemsIndicators/EditorItems.h"
#include "game/Editor/LevelsEditor.h"
#include "game/Levels/PlayerCreatedLevel.h"
#include "game/Levels/PlayerCreatedLevelPause.h"

namespace kv {

void register_editor_templates() {
    EditorItems::register_templates();
    Templates::add("Editor/LevelsEditor", [] { return std::make_unique<LevelsEditor>(); });
    Templates::add("Levels/PlayerCreatedLevel",
                   [] { return std::make_unique<PlayerCreatedLevel>(); });
    // The level screens may bring their own created-level pause popup; this one stands in until
    // then.
    if (!Templates::has("UI/PausePopup/PausePopupPlayerLevels")) {
        Templates::add("UI/PausePopup/PausePopupPlayerLevels",
                       [] { return std::make_unique<PlayerCreatedLevelPause>(); });
    }
}

}  // namespace kv
