#include "game/UI/UITemplates.h"

#include "engine/scene/Templates.h"
#include "game/UI/Home.h"

namespace kv {

// One line per screen or popup.
void register_ui_templates() {
    Templates::add("UI/Home", [] { return std::make_unique<Home>(); });
}

}  // namespace kv
