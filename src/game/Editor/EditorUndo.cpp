/*
 * Implements undo by snapshots: a step is the placed items written out as text, and going back or
 * forward rebuilds the canvas from such a text. Input arms a short countdown, on_frame records
 * while it runs, and the history's state decides which buttons are enabled. start must come first,
 * since the other steps use the pointers it stores.
 */
#include "game/Editor/EditorUndo.h"

#include "engine/core/Log.h"
#include "engine/input/InputEvent.h"
#include "engine/input/KeyCodes.h"
#include "engine/ui/Button.h"
#include "game/Editor/Editor.h"
#include "game/Editor/EditorHud.h"
#include "game/Editor/EditorSelection.h"
#include "game/Editor/ItemsIndicators/Indicator.h"
#include "game/Editor/LevelCanvas.h"

namespace kv {

void EditorUndo::start(LevelCanvas& canvas, EditorHud& hud, Editor& reader,
                       EditorSelection& selection) {
    canvas_ = &canvas;
    hud_ = &hud;
    reader_ = &reader;
    selection_ = &selection;
    history_.reset(snapshot());
    refresh_buttons();
}

std::string EditorUndo::snapshot() const {
    return reader_->children_to_dict(canvas_->placed()).children.dump();
}

void EditorUndo::on_frame(bool finger_down) {
    // The countdown stands still while a finger is down: a drag of 60 frames takes no snapshot,
    // then the next two frames without a finger take one each.
    if (frames_to_settle_ > 0 && !finger_down) {
        --frames_to_settle_;
        if (history_.record(snapshot())) {
            refresh_buttons();
        }
    }
}

bool EditorUndo::on_key(InputEvent& event) {
    if (event.type != InputEvent::Type::Key || !event.pressed || !event.ctrl ||
        (event.keycode != keys::Z && event.keycode != keys::Y)) {
        return false;
    }
    event.handled = true;
    // Y redoes with or without Shift; Z needs Shift to redo.
    if (event.keycode == keys::Y || event.shift) {
        redo();
    } else {
        undo();
    }
    return true;
}

// A slider move not yet recorded by on_frame thus becomes a step and is the one undone, instead of
// being lost with the step before it.
void EditorUndo::undo() {
    // Anything changed since the last step is a step of its own first.
    history_.record(snapshot());
    if (auto text = history_.undo()) {
        restore(*text);
    }
}

void EditorUndo::redo() {
    if (auto text = history_.redo()) {
        restore(*text);
    }
}

void EditorUndo::restore(const std::string& text) {
    // Must precede the removal, because clearing calls unselect on the item itself.
    selection_->clear();
    Node2D* elms = canvas_->get_items();
    for (Node* child : elms->get_children()) {
        elms->remove_child(child);
    }
    Json doc = {{"items", Json::parse(text)}};
    if (!reader_->dict_to_editor(doc, *elms, true)) {
        log_error("editor: an undo step did not load: {}", reader_->last_error());
    }
    // The rebuilt items are new objects without listeners; unless watched again, their taps would
    // select nothing.
    for (Indicator* item : canvas_->placed()) {
        selection_->watch(*item);
    }
    refresh_buttons();
}

void EditorUndo::refresh_buttons() {
    hud_->button("Undo")->set_disabled(!history_.can_undo());
    hud_->button("Redo")->set_disabled(!history_.can_redo());
}

}  // namespace kv
