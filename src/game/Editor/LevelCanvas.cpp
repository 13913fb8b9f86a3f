/*
 * Shows the level through a camera and turns touches, wheel and debug keys into pan and zoom.
 * Input passes _unhandled_input, which serves wheel and keys itself and hands touches to on_touch;
 * there zoom_obj tracks the fingers, and their number decides between pan and pinch. Both end in
 * tweens on the camera, tagged "pan" and "zoom" so that one can be replaced while the other runs.
 * Touch points are kept in canvas units, so they depend on the camera's view at that moment.
 */
#include "game/Editor/LevelCanvas.h"

#include <algorithm>
#include <cmath>

#include "BuildSettings.h"
#include "engine/input/KeyCodes.h"
#include "engine/render/Camera2D.h"
#include "engine/render/Line2D.h"
#include "engine/render/Sprite.h"
#include "engine/scene/SceneTree.h"
#include "engine/scene/Tween.h"
#include "game/Editor/ItemsIndicators/Indicator.h"

namespace kv {

LevelCanvas::LevelCanvas() : Node2D("LevelCanvas") {
    // The design canvas's outline, under everything: where the level's screen ends.
    auto* frame = make_child<Line2D>("Frame");
    frame->set_points({{0, 0}, {720, 0}, {720, 1280}, {0, 1280}});
    frame->set_closed(true);
    frame->set_width(3.0f);
    frame->set_default_color(Color::hex(0x9fc6ff, 0.35f));
    auto* camera = make_child<Camera2D>("Camera");
    camera->set_offset({VIEW_CENTRE_X, VIEW_CENTRE_Y});
    camera->make_current();
    make_child<Node2D>("GameElms");
    make_child<Tween>("Tween");
    set_process_unhandled_input(true);
}

Camera2D* LevelCanvas::get_camera() const {
    return get_node_as<Camera2D>("Camera");
}

Node2D* LevelCanvas::get_items() const {
    return get_node_as<Node2D>("GameElms");
}

std::vector<Indicator*> LevelCanvas::placed() const {
    std::vector<Indicator*> list;
    for (Node* child : get_items()->get_children()) {
        if (auto* item = dynamic_cast<Indicator*>(child); item && !item->is_queued_for_deletion()) {
            list.push_back(item);
        }
    }
    return list;
}

Tween* LevelCanvas::get_tween() const {
    return get_node_as<Tween>("Tween");
}

Vec2 LevelCanvas::to_canvas(Vec2 screen) const {
    // The camera's view of this moment, even before the tree refreshed it.
    const SceneTree* tree = get_tree();
    // Outside a tree the design size stands in for the viewport.
    const Vec2 viewport = tree ? tree->get_design_size() : Vec2{720.0f, 1280.0f};
    // The inverse of the camera's transform takes the screen point back into the scene, then
    // to_local into this node's own space.
    return to_local(
        get_camera()->get_canvas_transform_for(viewport).affine_inverse().xform(screen));
}

void LevelCanvas::_unhandled_input(InputEvent& event) {
    if (has_selection && has_selection()) {
        Node2D::_unhandled_input(event);
        return;
    }
    if (event.type == InputEvent::Type::MouseButton && event.pressed &&
        (event.button == InputEvent::MOUSE_WHEEL_UP ||
         event.button == InputEvent::MOUSE_WHEEL_DOWN)) {
        // The desktop's pinch: each notch of the wheel is one zoom step.
        const double step = event.button == InputEvent::MOUSE_WHEEL_UP ? -0.15 : 0.15;
        // Counts from the zoom being animated to, not the one on screen, so quick notches add up:
        // 1.0, 0.85, 0.7. The margin of 0.01 keeps the result strictly inside the limits, as the
        // pinch does.
        const double zoom = std::clamp(target_zoom_ + step, MIN_ZOOM + 0.01, MAX_ZOOM - 0.01);
        zoom_to(zoom);
        event.handled = true;
        return;
    }
    // Repeats of a held key are skipped, or the second finger would go down again and reset the
    // pinch.
    if (build::IS_DEBUG && event.type == InputEvent::Type::Key && event.pressed && !event.echo &&
        (event.keycode == keys::A || event.keycode == keys::Q)) {
        second_finger_key(event.keycode == keys::A);
        event.handled = true;
        return;
    }
    SceneTree* tree = get_tree();
    std::optional<InputEvent> touch =
        tree ? InputEvent::as_touch(event, tree->input().is_action_pressed("Click")) : std::nullopt;
    if (touch) {
        on_touch(*touch);
        if (touch->handled) {
            event.handled = true;
        }
    }
    Node2D::_unhandled_input(event);
}

void LevelCanvas::on_touch(InputEvent& touch) {
    const Vec2 point = to_canvas(touch.position);
    if (!zoom_obj.feed(touch, point)) {
        return;
    }
    const double zoom_now = get_camera()->get_zoom().x;
    switch (touch.type) {
        case InputEvent::Type::TouchPress:
            initial_touch_pos = point;
            if (zoom_obj.both_down()) {
                touch.handled = true;
                // Solves the pinch formula in the drag branch for b, so that the present finger
                // distance gives exactly the present zoom and the view does not jump when the
                // second finger lands. At zoom 1 and distance 500, b = 1 - tan(0.571), about
                // 0.358.
                b = a * zoom_obj.distance() - std::tan(c - zoom_now);
            }
            return;
        case InputEvent::Type::TouchRelease:
            // The finger still down becomes the pan reference; otherwise the next drag would be
            // measured from where the other one touched.
            if (auto finger = zoom_obj.first_down()) {
                initial_touch_pos = *zoom_obj.position(*finger);
            }
            return;
        case InputEvent::Type::TouchDrag:
            break;
        default:
            return;
    }
    touch.handled = true;
    if (zoom_obj.both_down()) {
        // With b = 0.358 from a start at zoom 1 and distance 500, a spread to 600 gives 1.571 -
        // atan(0.842), about 0.87. Spreading the fingers lowers the value, as wheel up does.
        const double zoom = c - std::atan(a * zoom_obj.distance() - b);
        // A zoom outside the limits is ignored, not clamped. The step is measured from the
        // camera's current zoom, so small finger tremors start no animation.
        if (zoom > MIN_ZOOM && zoom < MAX_ZOOM && std::fabs(zoom - zoom_now) > ZOOM_STEP) {
            zoom_to(zoom);
        }
        return;
    }
    Camera2D* camera = get_camera();
    // The camera moves against the finger: touched at x 300 and now at 360, it goes 60 to the
    // left. initial_touch_pos stays as it is, because `point` is read through the moving camera
    // and comes back towards it as the view catches up.
    Vec2 target = camera->get_position() - (point - initial_touch_pos);
    target.x = std::clamp(target.x, -MAX_PAN_X, MAX_PAN_X);
    target.y = std::clamp(target.y, -MAX_PAN_Y, MAX_PAN_Y);
    if (point.distance_to(initial_touch_pos) > PAN_THRESHOLD) {
        pan_to(target);
    }
}

void LevelCanvas::second_finger_key(bool down) {
    SceneTree* tree = get_tree();
    if (!tree) {
        return;
    }
    // The key acts as finger 1 touching or leaving the screen under the pointer, so the
    // pinch offset is fixed and the pan reference moves exactly as for a real finger.
    const Vec2 pointer = tree->input().pointer_position();
    InputEvent touch =
        down ? InputEvent::touch_press(pointer, 1) : InputEvent::touch_release(pointer, 1);
    // The marker is made on the first A and only hidden by Q, so a Q before any A creates nothing.
    auto* marker = get_node_as<Sprite>("SecondFinger");
    if (down && !marker) {
        marker = make_child<Sprite>("SecondFinger", "Assets/Imgs/Editor/second_finger.png");
    }
    if (marker) {
        marker->set_position(to_canvas(pointer));
        marker->set_visible(down);
    }
    on_touch(touch);
}

void LevelCanvas::zoom_to(double zoom) {
    Camera2D* camera = get_camera();
    // Set at once, before the animation has run, because the next wheel notch counts from it.
    target_zoom_ = zoom;
    Tween* tween = get_tween();
    // Drops a zoom still running, so that two animations do not pull at the same property; the new
    // one starts from the zoom reached so far.
    tween->remove(camera, "zoom");
    const auto z = static_cast<float>(zoom);
    tween->interpolate_property(camera, &Camera2D::set_zoom, camera->get_zoom(), Vec2{z, z}, 0.2,
                                Trans::Cubic, Ease::Out, 0.0, "zoom");
    tween->start();
}

void LevelCanvas::pan_to(Vec2 target) {
    Camera2D* camera = get_camera();
    Tween* tween = get_tween();
    // A drag calls this again and again; each call replaces the running pan and starts from where
    // the camera is now.
    tween->remove(camera, "pan");
    tween->interpolate_property(camera, &Node2D::set_position, camera->get_position(), target, 0.3,
                                Trans::Cubic, Ease::Out, 0.0, "pan");
    tween->start();
}

}  // namespace kv
