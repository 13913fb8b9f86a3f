#include "game/GameTemplates.h"

#include <memory>

#include "game/Editor/EditorTemplates.h"
#include "game/Global/Global.h"
#include "game/Levels/DeveloperTools.h"
#include "game/Levels/LevelTemplates.h"
#include "game/UI/UITemplates.h"

namespace kv {

// Each subsystem registers its own templates; add a line per subsystem here.
void register_game_templates() {
    register_level_templates();
    register_ui_templates();
    register_editor_templates();
    Global::make_developer_tools = [](Global& global) {
        return std::make_unique<DeveloperTools>(global);
    };
}

}  // namespace kv
