/*
 * Registers the item templates, then the editor screen and the player-created level, so that they
 * can be instantiated by template name.
 */
#include "game/Editor/EditorTemplates.h"

#include "engine/scene/Templates.h"
#include "game/Editor/ItemsIndicators/EditorItems.h"
#include "game/Editor/LevelsEditor.h"
#include "game/Levels/PlayerCreatedLevel.h"

namespace kv {

void register_editor_templates() {
    EditorItems::register_templates();
    Templates::add<LevelsEditor>("Editor/LevelsEditor");
    Templates::add<PlayerCreatedLevel>("Levels/PlayerCreatedLevel");
}

}  // namespace kv
