#pragma once

#include <string>

#include "engine/core/Transform2D.h"
#include "engine/scene/Node2D.h"

namespace kv {

class SceneTree;

/// The view of the main canvas. Its global position (plus `offset`) is shown
/// at the centre of the viewport (or at the top-left with AnchorMode::TopLeft).
/// Zoom z shows z times more: a world distance d appears as d / z on screen.
/// Only the current camera of a tree counts; the first camera to enter a tree
/// with none current becomes current. Rotation of the camera is ignored.
/// With no current camera the world is drawn untransformed (world = screen).
/// The tree's canvas transform (what input and get_global_mouse_position use)
/// follows the current camera every frame before process, when a camera
/// becomes current, when zoom or offset change, and before drawing.
class Camera2D : public Node2D {
  public:
    enum class AnchorMode { TopLeft, DragCenter };

    explicit Camera2D(std::string name = "Camera2D") : Node2D(std::move(name)) {}
    ~Camera2D() override;

    Vec2 get_zoom() const { return zoom_; }
    /// Zoom per axis; components ≤ 0 are refused (kept as they were).
    void set_zoom(Vec2 z);
    Vec2 get_offset() const { return offset_; }
    void set_offset(Vec2 o);
    AnchorMode get_anchor_mode() const { return anchor_mode_; }
    void set_anchor_mode(AnchorMode m) { anchor_mode_ = m; }
    /// Frames the view in part of the viewport (a level keeping clear of a banner): the
    /// camera's point shows at `anchor` (viewport units, instead of the anchor mode's) and
    /// everything at `scale` times its zoomed size. A view setting only: zoom is unchanged.
    void set_framing(Vec2 anchor, float scale);
    /// Back to the anchor mode's point at scale 1.
    void clear_framing();
    bool has_framing() const { return framed_; }

    bool is_current() const;
    /// Makes this the tree's current camera (remembered until it enters when outside).
    void make_current();
    void clear_current();

    /// World point shown at the viewport's centre.
    Vec2 get_camera_screen_center() const;
    /// World → viewport (design units) transform for a viewport of `viewport_size`.
    Transform2D get_canvas_transform_for(Vec2 viewport_size) const;

    /// The tree's current camera, or nullptr.
    static Camera2D* get_current(const SceneTree& tree);
    /// Writes the current camera's transform into the tree (identity without one).
    static void update_canvas_transform(SceneTree& tree);

    void _enter_tree() override;
    void _exit_tree() override;

  private:
    void refresh_tree_transform();

    Vec2 zoom_{1.0f, 1.0f};
    Vec2 offset_;
    AnchorMode anchor_mode_ = AnchorMode::DragCenter;
    bool framed_ = false;
    Vec2 framing_anchor_;
    float framing_scale_ = 1.0f;
    bool wants_current_ = false;
    sigc::connection frame_conn_;
};

}  // namespace kv
