#pragma once

#include <map>

#include "engine/core/Vec2.h"
#include "engine/input/InputEvent.h"
#include "engine/scene/NodeId.h"

namespace kv {

class Control;
class PopupPanel;
class SceneTree;

/// The controls stage of input, one per tree (a tree service). A press goes
/// to the topmost control under the pointer: CanvasLayers by layer (the
/// main canvas is layer 0), then effective z, then later in tree order
/// first; hidden controls, paused ones (`can_process`), Ignore filters and
/// points outside a clipping ancestor do not count. That control keeps the
/// pointer (each finger, and the mouse, separately) until release, receiving
/// its drags even outside its rectangle. Keys and typed text go to the
/// focused control. A press outside the topmost open popup only hides it.
/// Every event a control took is kept from the late input stage.
class GuiInput {
  public:
    /// Pointer id of the mouse (touches use their finger index).
    static constexpr int MOUSE_POINTER = -1;

    /// Puts the controls stage into `tree.gui_input_hook`.
    static void install(SceneTree& tree);
    /// The stage's state for `tree`.
    static GuiInput& of(SceneTree& tree);

    /// Runs the stage for one event; true when a control took it.
    bool handle(SceneTree& tree, InputEvent& event);

    /// The topmost control that would take a press at viewport point `p`.
    Control* control_at(SceneTree& tree, Vec2 p) const;
    /// The topmost open popup that closes on an outside press, or nullptr.
    PopupPanel* top_popup(SceneTree& tree) const;

    Control* get_focus_owner() const;
    /// Moves the focus (nullptr: nobody), telling both controls.
    void set_focus(Control* control);
    /// Control that holds pointer `pointer` now, or nullptr.
    Control* get_capture(int pointer) const;

  private:
    struct Capture {
        NodeId control;  // invalid: the press is swallowed (its control is gone)
        Vec2 press_position;
    };
    bool handle_press(SceneTree& tree, InputEvent& event, int pointer);
    bool handle_motion(InputEvent& event, int pointer);
    bool handle_release(InputEvent& event, int pointer);
    bool handle_wheel(SceneTree& tree, InputEvent& event);
    bool handle_focused(InputEvent& event);

    std::map<int, Capture> captures_;
    NodeId focus_;
};

}  // namespace kv
