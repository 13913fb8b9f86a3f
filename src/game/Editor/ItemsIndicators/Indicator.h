#pragma once

#include <sigc++/sigc++.h>

#include "engine/core/Vec2.h"
#include "engine/physics/KinematicBody2D.h"
#include "game/Documents/LevelDocument.h"

namespace kv {

class CollisionShape2D;
class ItemPanel;
class Sprite;

/// Base of every item on the editor canvas: a kinematic body with the item's
/// picture ("Sprite"), a collision circle, a selection square and a marker at
/// its origin, and optionally a settings panel ("Settings/Panel"). A tap
/// selects it, a drag from inside moves it, a drag from outside turns the
/// selected item, a short tap outside asks to unselect it. Positions are in
/// the parent's frame (the item container, or the system for members).
///
/// Touches arrive in the late input stage (after the interface controls), the
/// item added last first, members before their system. Only finger 0 (or the
/// mouse's left button) moves items. Kinds extend `on_touch` (calling the base
/// last) and `enter_canvas` (calling the base first).
class Indicator : public KinematicBody2D {
  public:
    Indicator(std::string name, LevelItemKind kind, const std::string& picture);

    /// The item asks to be selected (true) or unselected (false). Top-level
    /// items are heard by the editor screen, members by their system.
    sigc::signal<void(Indicator*, bool)> select_request;
    /// The item moved or was told of a change.
    sigc::signal<void()> updated;
    /// The item is leaving the canvas (removed, or its screen closes).
    sigc::signal<void(Indicator*)> removed;

    const LevelItemKind item_type;
    bool restrict_movement_to_x = false;
    bool selected = false;
    bool grabbed = false;
    Vec2 initial_click_pos;
    Vec2 initial_global_mouse_pos;
    Vec2 initial_local_mouse_pos;
    double initial_angle = 0.0;

    bool is_part_of_a_system() const { return part_of_a_system_; }
    /// Members sit on collision layer and mask value 4, so they touch only each other.
    void set_part_of_a_system(bool member);
    /// Whether the kind has a settings panel (the properties button opens it).
    bool has_settings() const;
    /// The panel, or nullptr.
    ItemPanel* get_panel() const;

    virtual bool is_point_inside(Vec2 canvas_point) const;
    virtual void select();
    virtual void unselect();
    virtual void move_to_mouse();
    virtual void rotate_to_mouse();
    void change_x(double new_x);
    virtual void show_settings();
    virtual void things_changed();
    /// The item's size for placing a second orbiter against it (0 for kinds without one).
    virtual double get_item_radius() const { return 0.0; }

    /// The item's document record (common keys and its kind's own fields);
    /// members and gate links are filled in by the conversion.
    virtual ItemRecord to_record() const;
    /// Takes the kind's fields from a record (the conversion sets position and name).
    virtual void apply_record(const ItemRecord& record);

    Sprite* get_sprite() const;
    Sprite* get_selection_square() const;
    CollisionShape2D* get_shape() const;

    void _ready() override;
    void _exit_tree() override;
    void _unhandled_input(InputEvent& event) override;

    /// The canvas point under a screen position (through the canvas camera).
    Vec2 canvas_point(Vec2 screen) const;

  protected:
    /// Set-up when the item enters the canvas; kinds call the base first.
    virtual void enter_canvas();
    /// One touch event (finger 0 only reaches the base's rules); kinds do their
    /// own work first and then call the base, for every event.
    virtual void on_touch(InputEvent& touch);
    /// Adds the settings panel under "Settings" (a screen-space layer) as "Panel".
    ItemPanel* add_panel(float width, float height);
    /// Sizes the selection square to the sprite scaled by `ratio`.
    void fit_selection_square(float ratio);
    /// Sets the panel's controls from the item's fields just before it opens, so a
    /// loaded or undone item shows its own values; it sets them without their signals,
    /// so showing never changes a field.
    virtual void fill_panel() {}

    /// The pointer now, on the canvas (the last touch that reached the item).
    Vec2 pointer_ = {};

  private:
    void take_references();

    bool part_of_a_system_ = false;
};

}  // namespace kv
