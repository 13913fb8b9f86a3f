#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/io/Json.h"
#include "game/Editor/Editor.h"
#include "game/Editor/EditorSelection.h"
#include "game/Editor/EditorUndo.h"
#include "game/Editor/LevelKeeper.h"
#include "game/Global/Screen.h"

namespace kv {

class EditorHud;
class GameState;
class Indicator;
class LevelCanvas;
class Node2D;
class PopupPanel;
class RadioBtn;
class SavedLevelsMenu;

/// The level editor "Editor/LevelsEditor": the canvas with the placed items under the
/// editor's controls (EditorHud); LevelOpener opens the level, EditorUndo keeps the steps,
/// LevelKeeper saves and leaves. A tap on empty canvas with a creating tool places an
/// item there. Levels are stored in the save file as created-level records; Play builds
/// the level the same way built-in levels are built and hands it to UIHandler. Every
/// editing step can be undone (at least 100 deep, Ctrl+Z and Ctrl+Shift+Z on the
/// desktop); a save is not a step. An edit that would not fit the level or the save is
/// refused with a message saying what is left. A shared level's picture dropped on the
/// window is imported as a new level.
class LevelsEditor : public Screen {
  public:
    LevelsEditor();

    /// The record being edited (an empty object before a new level's first save).
    Json level_dict = Json::object();
    /// The kind a tap on empty canvas places (none before a tool is chosen, or with Rotate).
    std::optional<LevelItemKind> placing;
    Editor EditorUtils;
    EditorUndo history;

    LevelCanvas* canvas() const;
    Node2D* game_elms() const;
    EditorHud* hud() const;
    RadioBtn* palette() const;
    SavedLevelsMenu* saved_levels_menu() const;
    /// The selected item, or nullptr.
    Indicator* selected() const { return selection_.get(); }
    /// The top-level items, in canvas order.
    std::vector<Indicator*> items() const;
    /// The items as document text (what an undo step holds).
    std::string snapshot();

    /// A palette tool was chosen: the kind it places, none for Rotate.
    void on_action(std::optional<LevelItemKind> kind);
    /// Stores the open level and writes the save: false (with a notice; the level stays
    /// open, nothing is dropped) when the store refused it or the save could not be written.
    bool save_level(bool shake_handle = false);
    /// Before the editor lets go of the open level (back, home, New, another level): an
    /// edited level is saved. False when that save failed: the editor then stays.
    bool keep_work();
    /// The top open panel of the editor (an item's settings, a dropdown, the saved
    /// levels), or nullptr.
    PopupPanel* top_open_panel() const;
    void play();
    void restart();
    void go_home();
    void share();
    void undo();
    void redo();
    void open_saved_levels();
    void on_trash();
    void on_properties();
    /// Imports the level a shared picture carries as a new created level and
    /// opens it; false with one clear `error` (shown too) when it cannot.
    bool import_picture(const std::string& path, std::string& error);
    /// The message shown last ("" when none).
    const std::string& get_notice() const;

    bool on_back_request() override;
    void _ready() override;
    void _process(double delta) override;
    void _input(InputEvent& event) override;
    void _unhandled_input(InputEvent& event) override;

  private:
    void wire_buttons();
    void add_item_at(Vec2 screen_point);
    void on_edit_level(const std::string& id);
    void on_update_name(const std::string& id, const std::string& name);
    void on_save();

    bool create_an_item_ = false;
    Random random_;
    EditorSelection selection_;
    LevelKeeper keeper_;
};

}  // namespace kv
