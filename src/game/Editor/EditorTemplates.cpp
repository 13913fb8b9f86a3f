#include "game/Editor/EditorTemplates.h"

#include "engine/scene/Templates.h"
#include "game/Editor/ItemsIndicators/EditorItems.h"
#include "game/Editor/LevelsEditor.h"
#include "game/Levels/PlayerCreatedLevel.h"

namespace kv {

void register_editor_templates() {
    EditorItems::register_templates();
    Templates::add("Editor/LevelsEditor", [] { return std::make_unique<LevelsEditor>(); });
    Templates::add("Levels/PlayerCreatedLevel",
                   [] { return std::make_unique<PlayerCreatedLevel>(); });
}

}  // namespace kv
