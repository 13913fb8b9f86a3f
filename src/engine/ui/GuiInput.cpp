/*
 * Routes input events to controls. A press goes to the topmost control under it and is recorded as
 * that pointer's capture; later motion and the release follow the capture, not the position, while
 * keys and text go to the focus owner. Wheel turns use neither and climb from the control under
 * the pointer. Captures and focus are stored as node ids and resolved at each use, so a null
 * result has to be expected every time. The returned bool says whether this stage took the event.
 */
#include "engine/ui/GuiInput.h"

#include <tuple>
#include <vector>

#include "engine/render/ClipsChildren.h"
#include "engine/scene/CanvasLayer.h"
#include "engine/scene/SceneTree.h"
#include "engine/ui/Control.h"
#include "engine/ui/PopupPanel.h"

namespace kv {

namespace {

/// Drawing order, topmost greatest: layer, then z, then tree order.
using Order = std::tuple<int, int, int>;

// The tuple compares from left to right: layer 1 with z 0 beats layer 0 with z 99. A control
// without a canvas layer counts as layer 0.
Order order_of(const Control* c, int tree_index) {
    const CanvasLayer* layer = c->get_canvas_layer();
    return {layer ? layer->get_layer() : 0, c->get_effective_z_index(), tree_index};
}

Vec2 to_local(const CanvasItem* item, Vec2 viewport_point) {
    return item->get_global_transform_with_canvas().affine_inverse().xform(viewport_point);
}

/// Inside every clipping ancestor (scroll areas) too.
bool hits(const Control* c, Vec2 p) {
    if (!c->has_point(to_local(c, p))) {
        return false;
    }
    // Each clip rectangle is tested in its own ancestor's local units. The climb ends at the first
    // ancestor that is not a CanvasItem, so clipping above that point has no effect.
    for (Node* n = c->get_parent(); n; n = n->get_parent()) {
        auto* item = node_cast<CanvasItem>(n);
        if (!item) {
            break;
        }
        Rect2 clip;
        auto* clipper = node_cast<const ClipsChildren>(item);
        if (clipper && clipper->get_children_clip_rect(clip) &&
            !clip.has_point(to_local(item, p))) {
            return false;
        }
    }
    return true;
}

// A control failing any of these is skipped by the hit test, so the pointer reaches whatever lies
// below it.
bool takes_pointer(const Control* c) {
    return c->get_mouse_filter() != MouseFilter::Ignore && c->is_visible_in_tree() &&
           c->can_process();
}

/// Delivers `event` to `c` in its local units; true when `c` marked it handled.
bool deliver(Control* c, const InputEvent& event) {
    // Works on a copy, so the caller's event keeps its viewport position and its own handled flag.
    InputEvent local = event;
    const Transform2D inv = c->get_global_transform_with_canvas().affine_inverse();
    local.position = inv.xform(event.position);
    // A displacement takes only the basis; the translation would shift it.
    local.relative = inv.basis_xform(event.relative);
    local.handled = false;
    c->_gui_input(local);
    return local.handled;
}

bool is_wheel(const InputEvent& e) {
    return e.type == InputEvent::Type::MouseButton && e.button >= InputEvent::MOUSE_WHEEL_UP &&
           e.button <= 7;
}

}  // namespace

void GuiInput::install(SceneTree& tree) {
    SceneTree* t = &tree;
    tree.gui_input_hook = [t](InputEvent& e) { return GuiInput::of(*t).handle(*t, e); };
}

GuiInput& GuiInput::of(SceneTree& tree) {
    return tree.service<GuiInput>();
}

Control* GuiInput::control_at(SceneTree& tree, Vec2 p) const {
    Control* best = nullptr;
    Order best_order{};
    int index = 0;
    for (Node* n : tree.all_nodes()) {
        // Counted before any node is skipped, so the index is the node's place in the whole tree.
        ++index;
        auto* c = node_cast<Control>(n);
        if (!c || !takes_pointer(c) || !hits(c, p)) {
            continue;
        }
        const Order o = order_of(c, index);
        if (!best || o > best_order) {
            best = c;
            best_order = o;
        }
    }
    return best;
}

// Exclusive popups are passed over, so a press outside one does not hide it through
// handle_press().
PopupPanel* GuiInput::top_popup(SceneTree& tree) const {
    PopupPanel* best = nullptr;
    Order best_order{};
    int index = 0;
    for (Node* n : tree.all_nodes()) {
        ++index;
        auto* p = node_cast<PopupPanel>(n);
        if (!p || p->is_exclusive() || !p->is_visible_in_tree() || !p->can_process()) {
            continue;
        }
        const Order o = order_of(p, index);
        if (!best || o > best_order) {
            best = p;
            best_order = o;
        }
    }
    return best;
}

Control* GuiInput::get_focus_owner() const {
    return node_cast<Control>(focus_.resolve());
}

void GuiInput::set_focus(Control* control) {
    Control* old = get_focus_owner();
    if (old == control) {
        return;
    }
    // Stored before the notifications, so a handler asking for the focus owner already sees the
    // new one.
    focus_ = control ? control->get_id() : NodeId{};
    if (old) {
        old->_focus_exited();
        old->focus_exited.emit();
    }
    if (control) {
        control->_focus_entered();
        control->focus_entered.emit();
    }
}

// Null means no capture, a captured control that no longer resolves, or a press that was spent on
// closing a popup.
Control* GuiInput::get_capture(int pointer) const {
    auto it = captures_.find(pointer);
    return it == captures_.end() ? nullptr : node_cast<Control>(it->second.control.resolve());
}

bool GuiInput::handle(SceneTree& tree, InputEvent& event) {
    using T = InputEvent::Type;
    switch (event.type) {
        case T::TouchPress:
            return handle_press(tree, event, event.finger);
        case T::TouchDrag:
            return handle_motion(event, event.finger);
        case T::TouchRelease:
            return handle_release(event, event.finger);
        case T::MouseButton:
            // Wheel turns arrive as mouse buttons and must be split off first, or they would
            // capture the pointer and change the focus.
            if (is_wheel(event)) {
                return handle_wheel(tree, event);
            }
            return event.pressed ? handle_press(tree, event, MOUSE_POINTER)
                                 : handle_release(event, MOUSE_POINTER);
        case T::MouseMotion:
            return handle_motion(event, MOUSE_POINTER);
        case T::Key:
        case T::TextInput:
            return handle_focused(event);
        case T::Back:
        case T::FileDrop:
            return false;
    }
    return false;
}

bool GuiInput::handle_press(SceneTree& tree, InputEvent& event, int pointer) {
    // Drops a capture left by an earlier press of this pointer.
    captures_.erase(pointer);
    if (PopupPanel* popup = top_popup(tree); popup && !hits(popup, event.position)) {
        // An empty id still counts as a capture: the motion and release of this press are
        // swallowed instead of reaching what was under the popup.
        captures_[pointer] = {NodeId{}, event.position};
        set_focus(nullptr);
        popup->hide();
        return true;
    }
    Control* target = control_at(tree, event.position);
    // Runs before the check for a missing target, so a press on empty space clears the focus too.
    if (Control* focused = get_focus_owner(); focused && focused != target) {
        set_focus(nullptr);
    }
    if (!target) {
        return false;
    }
    if (target->get_focus_mode() == FocusMode::Click) {
        set_focus(target);
    }
    // Recorded before delivery, so handlers of the press can already look up the capture.
    captures_[pointer] = {target->get_id(), event.position};
    // Pass filters offer the press to the parent controls as well.
    NodeId next = target->get_id();
    while (auto* c = node_cast<Control>(next.resolve())) {
        // The parent and the filter are read before delivery, because a handler may change or
        // remove the control. An unhandled press on a Pass control inside a Stop panel reaches
        // both and ends at the panel; Ignore ancestors are stepped over.
        Control* parent = c->get_parent_control();
        const bool pass = c->get_mouse_filter() == MouseFilter::Pass;
        NodeId parent_id = parent ? parent->get_id() : NodeId{};
        if (takes_pointer(c) && deliver(c, event)) {
            break;
        }
        if (!pass && c->get_mouse_filter() != MouseFilter::Ignore) {
            break;
        }
        next = parent_id;
    }
    return true;
}

bool GuiInput::handle_motion(InputEvent& event, int pointer) {
    auto it = captures_.find(pointer);
    if (it == captures_.end()) {
        return false;
    }
    auto* captured = node_cast<Control>(it->second.control.resolve());
    // The press belonged to a closed popup or to a control that is gone; its motion is still
    // consumed.
    if (!captured) {
        return true;
    }
    const Vec2 press = it->second.press_position;
    // Ancestors are asked from the nearest outward, and the first to accept wins. The capture
    // moves to it, so the old holder gets `_gui_cancel` and this drag, later ones and the release
    // go to the new one.
    for (Control* a = captured->get_parent_control(); a; a = a->get_parent_control()) {
        if (!takes_pointer(a)) {
            continue;
        }
        InputEvent local = event;
        local.position = to_local(a, event.position);
        if (a->_gui_intercept_drag(local, to_local(a, press))) {
            it->second.control = a->get_id();
            captured->_gui_cancel();
            captured = a;
            break;
        }
    }
    if (captured->can_process()) {
        deliver(captured, event);
    }
    return true;
}

bool GuiInput::handle_release(InputEvent& event, int pointer) {
    auto it = captures_.find(pointer);
    if (it == captures_.end()) {
        return false;
    }
    // The id is copied because erasing invalidates the iterator. Erasing before delivery means
    // handlers of the release no longer find the capture.
    const NodeId id = it->second.control;
    captures_.erase(it);
    if (auto* c = node_cast<Control>(id.resolve()); c && c->can_process()) {
        deliver(c, event);
    }
    return true;
}

bool GuiInput::handle_wheel(SceneTree& tree, InputEvent& event) {
    Control* target = control_at(tree, event.position);
    if (!target) {
        return false;
    }
    // The wheel climbs to whoever scrolls, whatever the filters on the way.
    NodeId next = target->get_id();
    // Ends at the first control that marks the turn handled. If none does, it is still consumed,
    // because a control lay under the pointer.
    while (auto* c = node_cast<Control>(next.resolve())) {
        Control* parent = c->get_parent_control();
        NodeId parent_id = parent ? parent->get_id() : NodeId{};
        if (takes_pointer(c) && deliver(c, event)) {
            break;
        }
        next = parent_id;
    }
    return true;
}

bool GuiInput::handle_focused(InputEvent& event) {
    Control* c = get_focus_owner();
    // A hidden or paused owner receives nothing but keeps the focus.
    if (!c || !c->is_visible_in_tree() || !c->can_process()) {
        return false;
    }
    // Passed without a copy, as no conversion to local units is made; the control's handled mark
    // therefore stays on the caller's event.
    c->_gui_input(event);
    return event.handled;
}

}  // namespace kv
