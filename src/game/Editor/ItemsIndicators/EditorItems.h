#pragma once

#include <memory>
#include <string>

#include "game/Documents/LevelDocument.h"

namespace kv {

class Indicator;

/// Makes the editor item of each kind from the template the ItemKinds table
/// names ("Editor/ItemsIndicators/BlackHoleIndic", …).
class EditorItems {
  public:
    static constexpr const char* PLAYER_PICTURE = "Assets/Imgs/Player/ship_default.png";

    /// Registers the item templates (idempotent).
    static void register_templates();
    /// A new item of `kind` named `name` (the kind's default name when empty);
    /// nullptr for kinds the editor does not place (collectables).
    static std::unique_ptr<Indicator> make(LevelItemKind kind, const std::string& name = "");
};

}  // namespace kv
