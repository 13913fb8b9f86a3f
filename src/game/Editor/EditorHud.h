#pragma once

#include <string>

#include "engine/ui/Control.h"

namespace kv {

class Button;
class EditorNotice;
class RadioBtn;
class SavedLevelsMenu;

/// The editor's controls over the canvas ("UI/Hud"): the level's name, the tool
/// palette, Undo, Redo, Delete and Edit at the sides, the notice line, and Home, New,
/// Save, Play, Levels and Share at the bottom, placed by one layout table; the dimming
/// overlay and the saved-levels list above them.
class EditorHud : public Control {
  public:
    EditorHud();

    Button* button(const std::string& name) const;
    RadioBtn* palette() const;
    EditorNotice* notice() const;
    SavedLevelsMenu* saved_levels_menu() const;
    Control* overlay() const;

    /// Shows the level's name; a long one (up to 50 characters, any of them wide) shrinks
    /// and takes a second line rather than run off the screen.
    void show_name(const std::string& name);
};

}  // namespace kv
