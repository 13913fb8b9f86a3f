#pragma once

namespace kv {

/// Registers the editor screen, its items, and the created-level runtime with
/// its pause popup ("Editor/LevelsEditor", "Editor/ItemsIndicators/…",
/// "Levels/PlayerCreatedLevel", "UI/PausePopup/PausePopupPlayerLevels").
void register_editor_templates();

}  // namespace kv
