/*
 * Implements the touch behaviour shared by the canvas items: selecting, moving, turning and
 * opening settings. An input event becomes a touch, its position becomes a canvas point in
 * pointer_, and on_touch picks the action from the touch type and the selected and grabbed flags.
 * A press stores reference offsets, and the drags after it are measured against them, so press
 * must come before drag. Selection is a request: the item emits a signal, and the listener answers
 * by calling select or unselect, which set the flag and the visuals.
 */
#include "game/Editor/ItemsIndicators/Indicator.h"

#include <cmath>
#include <numbers>

#include "engine/physics/CollisionShape2D.h"
#include "engine/render/Sprite.h"
#include "engine/scene/CanvasLayer.h"
#include "engine/scene/SceneTree.h"
#include "game/Editor/ItemsIndicators/ItemPanel.h"
#include "game/Editor/LevelCanvas.h"

namespace kv {

namespace {

constexpr Color SELECTION_TINT = Color::hex(0x3399ff, 0.5f);
// A release this close to its press counts as a tap.
constexpr float TAP_DISTANCE = 20.0f;
constexpr std::uint32_t MEMBER_LAYER = 4;

}  // namespace

Indicator::Indicator(std::string name, LevelItemKind kind, const std::string& picture)
    : KinematicBody2D(std::move(name)), item_type(kind) {
    add_child(std::make_unique<Sprite>("Sprite", picture));
    float radius = 30.0f;
    if (Sprite* s = get_sprite(); s && s->get_texture()) {
        // Half the longer side, so the circle reaches the picture's furthest edge: 80 by 60 gives
        // 40. Without a texture it stays 30.
        radius = 0.5f * std::max(s->get_texture()->get_width(), s->get_texture()->get_height());
    }
    add_child(std::make_unique<CollisionShape2D>("CollisionShape2D", radius));
    set_process_unhandled_input(true);
}

Sprite* Indicator::get_sprite() const {
    return get_node_as<Sprite>("Sprite");
}

Sprite* Indicator::get_selection_square() const {
    return get_node_as<Sprite>("SelectionSquare");
}

CollisionShape2D* Indicator::get_shape() const {
    return get_node_as<CollisionShape2D>("CollisionShape2D");
}

ItemPanel* Indicator::get_panel() const {
    return get_node_as<ItemPanel>("Settings/Panel");
}

bool Indicator::has_settings() const {
    return get_panel() != nullptr;
}

void Indicator::set_part_of_a_system(bool member) {
    part_of_a_system_ = member;
    if (member) {
        set_collision_layer(MEMBER_LAYER);
        set_collision_mask(MEMBER_LAYER);
    }
}

ItemPanel* Indicator::add_panel(float width, float height) {
    // The node names form the path that get_panel looks up, so has_settings becomes true once the
    // panel is added.
    auto* layer = make_child<CanvasLayer>("Settings");
    layer->set_layer(10);
    layer->set_pause_mode(PauseMode::Process);
    auto* panel = layer->add_child(std::make_unique<ItemPanel>("Panel"));
    panel->set_size({width, height});
    return panel;
}

void Indicator::_ready() {
    KinematicBody2D::_ready();
    enter_canvas();
}

void Indicator::enter_canvas() {
    // An existing square means the item was set up before, so entering again adds no second square
    // or marker.
    if (get_selection_square() == nullptr) {
        auto square = std::make_unique<Sprite>("SelectionSquare", "Assets/Imgs/Editor/square.png");
        square->set_modulate(SELECTION_TINT);
        square->hide();
        square->set_z_index(-1);
        add_child(std::move(square));
        // Comes after add_child because the square is found by its node name.
        fit_selection_square(1.0f);
        add_child(std::make_unique<Sprite>("Marker", "Assets/Imgs/Editor/select_indic.png"));
    }
}

void Indicator::fit_selection_square(float ratio) {
    Sprite* sprite = get_sprite();
    Sprite* square = get_selection_square();
    if (!sprite || !square || !sprite->get_texture() || !square->get_texture()) {
        return;
    }
    const Vec2 item = sprite->get_texture()->get_size();
    const Vec2 own = square->get_texture()->get_size();
    square->set_position(sprite->get_position());
    // The added 1 makes the square larger than the picture by its own texture size: for a 60-wide
    // picture and a 120-wide square at ratio 1, the scale is 1.5 and the width 180.
    square->set_scale({ratio * item.x / own.x + 1.0f, ratio * item.y / own.y + 1.0f});
}

void Indicator::_exit_tree() {
    removed.emit(this);
    KinematicBody2D::_exit_tree();
}

Vec2 Indicator::canvas_point(Vec2 screen) const {
    return get_canvas_transform().affine_inverse().xform(screen);
}

void Indicator::_unhandled_input(InputEvent& event) {
    SceneTree* tree = get_tree();
    std::optional<InputEvent> touch =
        tree ? InputEvent::as_touch(event, tree->input().is_action_pressed("Click")) : std::nullopt;
    if (!touch) {
        KinematicBody2D::_unhandled_input(event);
        return;
    }
    on_touch(*touch);
    // The touch is a separate copy, so its handled mark must be carried back, or the event would
    // go on as if unused.
    if (touch->handled) {
        event.handled = true;
    }
    KinematicBody2D::_unhandled_input(event);
}

void Indicator::on_touch(InputEvent& touch) {
    if (touch.finger != 0) {
        return;
    }
    Vec2 at = touch.position;
    // The limit is in screen units, so it is applied before the conversion to the canvas. Turning
    // drags are not limited.
    if (touch.type == InputEvent::Type::TouchDrag && selected && grabbed && get_tree()) {
        // Never under the bottom buttons, where no tap could take the item again.
        const float floor = get_tree()->get_design_size().y - LevelCanvas::BOTTOM_CONTROLS_HEIGHT;
        at.y = std::min(at.y, floor);
    }
    pointer_ = canvas_point(at);
    switch (touch.type) {
        case InputEvent::Type::TouchDrag:
            if (selected) {
                touch.handled = true;
                if (grabbed) {
                    move_to_mouse();
                } else {
                    rotate_to_mouse();
                }
            }
            // Leaves without take_references, so the whole drag is measured from its press and
            // small errors do not add up.
            return;
        case InputEvent::Type::TouchPress:
            // Kept for presses outside too, since the release needs it to tell a tap from a
            // turning drag.
            initial_click_pos = pointer_;
            if (is_point_inside(pointer_)) {
                // Set even while the item is unselected: once the listener selects it, the same
                // gesture can go on to move it.
                grabbed = true;
                touch.handled = true;
                if (!selected) {
                    select_request.emit(this, true);
                }
            }
            break;
        case InputEvent::Type::TouchRelease:
            grabbed = false;
            if (selected) {
                touch.handled = true;
                // An outside press released 5 units away asks to unselect; one released 30 units
                // away was a turn and keeps the selection.
                if (pointer_.distance_to(initial_click_pos) < TAP_DISTANCE &&
                    !is_point_inside(pointer_)) {
                    select_request.emit(this, false);
                }
            }
            break;
        default:
            return;
    }
    take_references();
}

void Indicator::take_references() {
    initial_global_mouse_pos = get_global_position() - pointer_;
    const Node2D* parent = dynamic_cast<const Node2D*>(get_parent());
    const Vec2 in_parent = parent ? parent->to_local(pointer_) : pointer_;
    // Keeps the item from jumping to the finger. In a parent at the origin, an item at (100, 50)
    // pressed at (110, 50) stores (10, 0), so a drag to (210, 50) puts it at (200, 50).
    initial_local_mouse_pos = in_parent - get_position();
    initial_angle = get_rotation();
}

bool Indicator::is_point_inside(Vec2 point) const {
    const Sprite* sprite = get_sprite();
    if (!sprite || !sprite->get_texture()) {
        return false;
    }
    // The point in the item's frame, turned back once more by its rotation: a
    // turned item's hit area is its picture turned twice, as players learned it.
    const Vec2 local = to_local(point).rotated(-get_rotation());
    const Vec2 size = sprite->get_texture()->get_size();
    // The margin added by scaling, taken from the width and used on both axes. A 100 by 100
    // picture at scale 1.5 gets 25, so the hit area reaches 75 from the centre.
    const float grow = (sprite->get_scale().x - 1.0f) * size.x / 2.0f;
    return std::fabs(local.x) <= size.x / 2.0f + grow && std::fabs(local.y) <= size.y / 2.0f + grow;
}

void Indicator::select() {
    set_z_index(100);
    if (Sprite* square = get_selection_square()) {
        square->show();
    }
    selected = true;
}

void Indicator::unselect() {
    set_z_index(0);
    if (Sprite* square = get_selection_square()) {
        square->hide();
    }
    // An open panel would otherwise go on editing an item that is no longer selected.
    if (ItemPanel* panel = get_panel(); panel && panel->is_visible()) {
        panel->hide();
    }
    selected = false;
}

void Indicator::move_to_mouse() {
    const Node2D* parent = dynamic_cast<const Node2D*>(get_parent());
    const Vec2 in_parent = parent ? parent->to_local(pointer_) : pointer_;
    Vec2 target = in_parent - initial_local_mouse_pos;
    if (restrict_movement_to_x) {
        // Drops the fraction towards zero, 12.7 to 12 and -12.7 to -12, and holds the item on its
        // parent's x axis.
        target = {std::trunc(target.x), 0.0f};
    }
    if (part_of_a_system_) {
        // A tenth of the way per drag event, and never through another member.
        const Vec2 step = (target - get_position()) * 0.1f;
        // The step is in the parent's frame but the collision move works in canvas directions:
        // under a parent turned by 90 degrees, (1, 0) becomes (0, 1).
        const float turn = parent ? parent->get_global_rotation() : 0.0f;
        const Vec2 motion = step.rotated(turn);
        const std::optional<KinematicCollision> hit = move_and_collide(motion);
        // The normal points away from the body that was hit, so a positive product means moving
        // apart: motion (1, 0) against normal (1, 0) passes, (-1, 0) stays blocked.
        if (hit && hit->started_overlapping && motion.dot(hit->normal) > 0.0f) {
            // Members may come to overlap (a second orbiter is placed a hair inside the
            // first, a black hole grows with its mass); moving apart is always allowed,
            // or neither could ever be moved again.
            set_global_position(get_global_position() + motion);
        }
        // The move was made in canvas space, so y is set back to exactly zero.
        if (restrict_movement_to_x) {
            set_position({get_position().x, 0.0f});
        }
    } else {
        set_position(target);
    }
    updated.emit();
}

void Indicator::rotate_to_mouse() {
    const Vec2 now = get_global_position() - pointer_;
    // Cross and dot give the signed angle swept since the press, within half a turn: from (1, 0)
    // to (0, 1) is a quarter turn. It is added to the angle at the press, not the current one,
    // which already includes earlier drags.
    const double swept =
        std::atan2(initial_global_mouse_pos.cross(now), initial_global_mouse_pos.dot(now));
    set_rotation(static_cast<float>(std::fmod(initial_angle + swept, 2.0 * std::numbers::pi)));
    updated.emit();
}

// Emits no updated signal, unlike the drag moves; callers that need listeners told must do so
// themselves.
void Indicator::change_x(double new_x) {
    set_position({static_cast<float>(new_x), get_position().y});
}

void Indicator::show_settings() {
    if (ItemPanel* panel = get_panel()) {
        fill_panel();
        panel->popup_centered();
    }
}

void Indicator::things_changed() {
    updated.emit();
}

ItemRecord Indicator::to_record() const {
    ItemRecord r;
    r.item_type = item_type;
    // The position is relative to the parent, so a system member's record is relative to its
    // system.
    r.x = get_position().x;
    r.y = get_position().y;
    r.rotation = get_rotation();
    r.name = get_name();
    return r;
}

void Indicator::apply_record(const ItemRecord& /*record*/) {}

}  // namespace kv
