#pragma once

#include "engine/core/Color.h"
#include "engine/core/Transform2D.h"
#include "engine/scene/Node.h"

namespace kv {

class Canvas;
class CanvasLayer;

/// Base of everything drawn: visibility, modulate (inherited by children),
/// self_modulate (this item only) and z order. The renderer calls `_draw`
/// every frame with the item's transform already applied.
class CanvasItem : public Node {
  public:
    explicit CanvasItem(std::string name = "CanvasItem") : Node(std::move(name)) {}

    bool is_visible() const { return visible_; }
    void set_visible(bool v);
    void show() { set_visible(true); }
    void hide() { set_visible(false); }
    /// Visible and every CanvasItem/CanvasLayer ancestor visible too.
    bool is_visible_in_tree() const;

    Color get_modulate() const { return modulate_; }
    void set_modulate(Color c) { modulate_ = c; }
    Color get_self_modulate() const { return self_modulate_; }
    void set_self_modulate(Color c) { self_modulate_ = c; }
    /// Product of the modulates from the canvas root down to this item (opacity included).
    Color get_inherited_modulate() const;
    /// What this item's own drawing is tinted with: inherited modulate × self_modulate.
    Color get_draw_modulate() const { return get_inherited_modulate() * self_modulate_; }

    int get_z_index() const { return z_index_; }
    void set_z_index(int z) { z_index_ = z; }
    bool is_z_relative() const { return z_as_relative_; }
    void set_z_as_relative(bool r) { z_as_relative_ = r; }
    /// z used for sorting: relative z indices add up along the ancestors.
    int get_effective_z_index() const;

    /// Local transform relative to the parent item.
    virtual Transform2D get_transform() const { return {}; }
    /// Transform to the canvas (world for the main canvas, screen for a CanvasLayer).
    Transform2D get_global_transform() const;
    /// The CanvasLayer this item draws in, or nullptr for the main (camera) canvas.
    CanvasLayer* get_canvas_layer() const;
    /// Canvas to viewport: the camera's transform, or the layer's own.
    Transform2D get_canvas_transform() const;
    Transform2D get_global_transform_with_canvas() const {
        return get_canvas_transform() * get_global_transform();
    }
    /// The pointer in this item's canvas coordinates.
    Vec2 get_global_mouse_position() const;
    /// The pointer in this item's local coordinates.
    Vec2 get_local_mouse_position() const;

    /// Draws this item's own content (children are drawn by the renderer).
    virtual void _draw(Canvas& /*canvas*/) {}
    /// Kept for readability at call sites: the renderer redraws every frame anyway.
    void update() {}

    /// The parent when it is a CanvasItem, else nullptr.
    CanvasItem* get_parent_item() const { return parent_item_; }

    sigc::signal<void()> visibility_changed;

  protected:
    void on_parent_changed() override;

  private:
    // Transform and modulate walks run every frame; the cast is done once per reparent.
    CanvasItem* parent_item_ = nullptr;
    bool visible_ = true;
    Color modulate_;
    Color self_modulate_;
    int z_index_ = 0;
    bool z_as_relative_ = true;
};

}  // namespace kv
