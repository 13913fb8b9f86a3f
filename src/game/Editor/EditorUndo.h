#pragma once

#include <cstddef>
#include <string>

#include "game/Editor/EditHistory.h"

namespace kv {

class Editor;
class EditorHud;
class EditorSelection;
struct InputEvent;
class LevelCanvas;

/// The editor's undo and redo: an editing step ends once no finger is down (one drag, one
/// tap, one slider move), and only after an input, so an idle editor takes no snapshots.
/// Undo and Redo rebuild the canvas from the step's snapshot and keep the two buttons
/// greyed out when they would do nothing.
class EditorUndo {
  public:
    /// Frames with no finger down that may still end an editing step: the frame the finger
    /// is up, and the next, once what that frame deferred (an item freed, one added) is done.
    static constexpr int STEP_SETTLE_FRAMES = 2;

    /// Starts the history at the level as it opened on `canvas`.
    void start(LevelCanvas& canvas, EditorHud& hud, Editor& reader, EditorSelection& selection);
    /// The items as document text (what a step holds).
    std::string snapshot() const;
    /// Every edit comes from an input.
    void on_input() { frames_to_settle_ = STEP_SETTLE_FRAMES; }
    /// Once a frame: ends a step when `finger_down` is false and an input may have edited.
    void on_frame(bool finger_down);
    /// Ctrl+Z undoes, Ctrl+Shift+Z and Ctrl+Y redo: true (and handled) when `event` was one.
    bool on_key(InputEvent& event);
    void undo();
    void redo();
    /// Whether anything was done since the level opened.
    bool can_undo() const { return history_.can_undo(); }
    std::size_t size() const { return history_.size(); }

  private:
    void restore(const std::string& text);
    void refresh_buttons();

    EditHistory history_;
    int frames_to_settle_ = 0;
    LevelCanvas* canvas_ = nullptr;
    EditorHud* hud_ = nullptr;
    Editor* reader_ = nullptr;
    EditorSelection* selection_ = nullptr;
};

}  // namespace kv
