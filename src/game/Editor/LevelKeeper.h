#pragma once

#include <functional>
#include <string>

#include "engine/io/Json.h"
#include "game/Documents/LevelDocument.h"

namespace kv {

class Editor;
class EditorHud;
class EditorUndo;
class GameState;
class LevelCanvas;
class Node;
class Random;
class UIHandler;

/// Keeps the editor's level: the record as it stands, saving it into the save file, and
/// leaving only once the work is kept. A save the store refuses or that cannot be written
/// says so and keeps the level open, unstored; leaving then does not happen.
class LevelKeeper {
  public:
    /// What the editor edits: the open record (empty for a fresh level) and its id.
    struct Open {
        Json& record;
        std::string& id;
    };

    LevelKeeper(Node& screen, Open level, Editor& reader, Random& random, EditorUndo& undo)
        : screen_(screen), level_(level), reader_(reader), random_(random), undo_(undo) {}
    /// The canvas whose items are kept and the controls that show the name and messages.
    void attach(LevelCanvas& canvas, EditorHud& hud) {
        canvas_ = &canvas;
        hud_ = &hud;
    }

    /// The record as it would be saved now.
    Json record_now(bool shake_handle = false) const;
    Json record_now(bool shake_handle, Random& random) const;
    /// Stores the open level and writes the save: false (with a notice) when the store
    /// refused it or the save could not be written.
    bool save(bool shake_handle = false);
    /// Before the editor lets go of the open level: an edited level is saved. False when
    /// that save failed: the editor then stays.
    bool keep_work();
    /// Keeps the work, then `go`es on (when there is a UIHandler); nothing when the save failed.
    void leave(const std::function<void(UIHandler&)>& go);
    /// Saves the level (handles shaken loose) and, when it is whole, plays it.
    void play();
    /// Why adding one item of `kind` is refused ("" when it fits the level and the save).
    std::string refusal_for(LevelItemKind kind) const;
    /// Shows the record's name on the controls.
    void show_name() const;
    void show_notice(const std::string& text) const;
    GameState* state() const;

  private:
    Node& screen_;
    Open level_;
    Editor& reader_;
    Random& random_;
    EditorUndo& undo_;
    LevelCanvas* canvas_ = nullptr;
    EditorHud* hud_ = nullptr;
};

}  // namespace kv
