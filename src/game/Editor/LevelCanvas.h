#pragma once

#include <functional>
#include <numbers>
#include <vector>

#include "engine/input/TouchPoints.h"
#include "engine/scene/Node2D.h"

namespace kv {

class Camera2D;
class Indicator;
class Tween;

/// The editor's view onto the level: it holds the design canvas's outline "Frame", the item
/// container "GameElms" and the camera "Camera". One finger pans (the view follows in 0.3 s steps
/// once the finger is 50 units from where it touched, the camera kept within
/// ±500 by ±1000); two fingers pinch to zoom (0.2 s steps, between 0.5 and
/// 2). On the desktop the mouse's left button pans and the wheel zooms; in
/// debug builds A puts a second finger at the pointer (marked "SecondFinger"),
/// so that a drag then pinches, and Q lifts it. While an item is selected
/// (`has_selection`) the canvas does nothing, so drags go to that item.
/// Touches arrive after the items took theirs.
class LevelCanvas : public Node2D {
  public:
    static constexpr float MAX_PAN_X = 500.0f;
    static constexpr float MAX_PAN_Y = 1000.0f;
    static constexpr float PAN_THRESHOLD = 50.0f;
    static constexpr double MIN_ZOOM = 0.5;
    static constexpr double MAX_ZOOM = 2.0;
    static constexpr double ZOOM_STEP = 0.1;
    /// The design canvas's centre, where the camera looks at position (0, 0).
    static constexpr float VIEW_CENTRE_X = 360.0f;
    static constexpr float VIEW_CENTRE_Y = 640.0f;
    /// How much of the screen's bottom the editor's buttons cover: a moved item stops above
    /// it, where a tap can still take it.
    static constexpr float BOTTOM_CONTROLS_HEIGHT = 196.0f;

    LevelCanvas();

    /// True while the editor has a live selected item.
    std::function<bool()> has_selection;

    TouchPoints zoom_obj;
    double a = 0.002;
    double b = 0.0;
    double c = std::numbers::pi / 2.0;
    Vec2 initial_touch_pos;

    Camera2D* get_camera() const;
    Node2D* get_items() const;
    /// The placed top-level items, in canvas order (not those on their way out).
    std::vector<Indicator*> placed() const;
    /// Where the camera's zoom is going (the running animation's end, or the zoom now).
    double get_target_zoom() const { return target_zoom_; }
    /// A point of the screen on the canvas, through the camera's current view.
    Vec2 to_canvas(Vec2 screen) const;

    void _unhandled_input(InputEvent& event) override;

  private:
    void on_touch(InputEvent& touch);
    /// A or Q: the second finger goes down at the pointer, or lifts.
    void second_finger_key(bool down);
    void zoom_to(double zoom);
    void pan_to(Vec2 target);
    Tween* get_tween() const;

    double target_zoom_ = 1.0;
};

}  // namespace kv
