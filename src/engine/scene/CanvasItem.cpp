/*
 * Works out what an item inherits from its ancestors: visibility, tint, z order, transform and
 * canvas. Tint, z and transform follow the cached parent_item_ chain, while visibility and the
 * layer search walk all parent nodes. Nothing derived is stored, so a changed ancestor counts at
 * the next call.
 */
#include "engine/scene/CanvasItem.h"

#include "engine/scene/CanvasLayer.h"
#include "engine/scene/SceneTree.h"

namespace kv {

void CanvasItem::set_visible(bool v) {
    if (v == visible_) {
        return;
    }
    visible_ = v;
    visibility_changed.emit();
}

bool CanvasItem::is_visible_in_tree() const {
    for (const Node* n = this; n; n = n->get_parent()) {
        if (auto* ci = node_cast<const CanvasItem>(n)) {
            if (!ci->visible_) {
                return false;
            }
        } else if (auto* layer = node_cast<const CanvasLayer>(n)) {
            // The nearest layer decides, and nodes above it are not consulted.
            return layer->is_visible();
        }
    }
    return true;
}

void CanvasItem::on_parent_changed() {
    // Under a plain Node this is null, which ends the inherited tint, z and transform there.
    parent_item_ = node_cast<CanvasItem>(get_parent());
}

Color CanvasItem::get_inherited_modulate() const {
    Color c = modulate_;
    for (const CanvasItem* ci = parent_item_; ci; ci = ci->parent_item_) {
        c = ci->modulate_ * c;
    }
    return c;
}

int CanvasItem::get_effective_z_index() const {
    int z = z_index_;
    if (!z_as_relative_) {
        return z;
    }
    for (const CanvasItem* ci = parent_item_; ci; ci = ci->parent_item_) {
        z += ci->z_index_;
        // An ancestor's own z is added before its flag is tested: z 2 under an absolute 3 under 10
        // gives 5.
        if (!ci->z_as_relative_) {
            break;
        }
    }
    return z;
}

Transform2D CanvasItem::get_global_transform() const {
    Transform2D t = get_transform();
    for (const CanvasItem* ci = parent_item_; ci; ci = ci->parent_item_) {
        // Ancestors multiply on the left, so the item's own transform acts on a point first.
        t = ci->get_transform() * t;
    }
    return t;
}

CanvasLayer* CanvasItem::get_canvas_layer() const {
    // Plain nodes in between do not leave the layer: the renderer draws such items in it too.
    for (Node* n = get_parent(); n; n = n->get_parent()) {
        if (auto* layer = node_cast<CanvasLayer>(n)) {
            return layer;
        }
    }
    return nullptr;
}

Transform2D CanvasItem::get_canvas_transform() const {
    if (CanvasLayer* layer = get_canvas_layer()) {
        return layer->get_transform();
    }
    return get_tree() ? get_tree()->get_canvas_transform() : Transform2D{};
}

Vec2 CanvasItem::get_global_mouse_position() const {
    if (!get_tree()) {
        return {};
    }
    // The pointer is in viewport coordinates, so the canvas transform is undone.
    return get_canvas_transform().affine_inverse().xform(get_tree()->input().pointer_position());
}

Vec2 CanvasItem::get_local_mouse_position() const {
    return get_global_transform().affine_inverse().xform(get_global_mouse_position());
}

}  // namespace kv
