/*
 * Keeps one camera per scene tree in charge of the canvas transform and works that transform out
 * from position, offset, zoom, anchor and framing. The cameras of a tree share a CurrentCamera
 * service holding the id of the one in charge. Setters and the per-frame callback write to the
 * tree only while their own camera holds that id, so changing another camera has no visible effect
 * until it is made current.
 */
#include "engine/render/Camera2D.h"

#include "engine/scene/SceneTree.h"

namespace kv {

namespace {

// The tree's current camera, kept as an id so a freed camera counts as none.
struct CurrentCamera {
    NodeId id;
};

}  // namespace

Camera2D::~Camera2D() = default;

void Camera2D::set_zoom(Vec2 z) {
    // Both components must be positive because get_canvas_transform_for divides by them; NaN fails
    // the test too.
    if (z.x > 0.0f && z.y > 0.0f) {
        zoom_ = z;
        refresh_tree_transform();
    }
}

void Camera2D::set_offset(Vec2 o) {
    offset_ = o;
    refresh_tree_transform();
}

void Camera2D::set_framing(Vec2 anchor, float scale) {
    if (scale > 0.0f) {
        framed_ = true;
        framing_anchor_ = anchor;
        framing_scale_ = scale;
        refresh_tree_transform();
    }
}

void Camera2D::clear_framing() {
    framed_ = false;
    refresh_tree_transform();
}

void Camera2D::refresh_tree_transform() {
    if (SceneTree* tree = get_tree(); tree && is_current()) {
        update_canvas_transform(*tree);
    }
}

// Inside a tree the shared id decides; outside there is none to ask, so the remembered wish is
// reported.
bool Camera2D::is_current() const {
    SceneTree* tree = get_tree();
    return tree ? tree->service<CurrentCamera>().id == get_id() : wants_current_;
}

void Camera2D::make_current() {
    wants_current_ = true;
    if (SceneTree* tree = get_tree()) {
        tree->service<CurrentCamera>().id = get_id();
        update_canvas_transform(*tree);
    }
}

void Camera2D::clear_current() {
    wants_current_ = false;
    // The id is emptied only when it is this camera's own, so another current camera keeps its
    // place.
    if (SceneTree* tree = get_tree(); tree && tree->service<CurrentCamera>().id == get_id()) {
        tree->service<CurrentCamera>().id = {};
        update_canvas_transform(*tree);
    }
}

void Camera2D::_enter_tree() {
    Node2D::_enter_tree();
    SceneTree* tree = get_tree();
    auto& cur = tree->service<CurrentCamera>();
    // A camera that asked to be current displaces a living one; otherwise it takes over only when
    // the id resolves to nothing.
    if (wants_current_ || !cur.id.resolve()) {
        cur.id = get_id();
    }
    frame_conn_ = tree->process_frame.connect(sigc::track_obj(
        [this] {
            if (is_current()) {
                update_canvas_transform(*get_tree());
            }
        },
        *this));
    refresh_tree_transform();
}

void Camera2D::_exit_tree() {
    // Must stop before the camera leaves: outside a tree is_current() may still be true through
    // wants_current_, and the callback would then dereference a null tree.
    frame_conn_.disconnect();
    SceneTree* tree = get_tree();
    auto& cur = tree->service<CurrentCamera>();
    if (cur.id == get_id()) {
        wants_current_ = true;  // comes back as current if re-added
        cur.id = {};
        tree->set_canvas_transform({});
    }
    Node2D::_exit_tree();
}

Vec2 Camera2D::get_camera_screen_center() const {
    Vec2 vp = get_tree() ? get_tree()->get_design_size() : Vec2{720, 1280};
    // Inverting the real transform takes anchor mode and framing into account. With TopLeft, zoom
    // 1 and position 0, a 720 x 1280 viewport gives (360, 640), not the camera's own position.
    Transform2D inv = get_canvas_transform_for(vp).affine_inverse();
    return inv.xform(vp * 0.5f);
}

Transform2D Camera2D::get_canvas_transform_for(Vec2 viewport_size) const {
    Vec2 pos = get_global_position() + offset_;
    Vec2 s{1.0f / zoom_.x, 1.0f / zoom_.y};
    Vec2 anchor = anchor_mode_ == AnchorMode::DragCenter ? viewport_size * 0.5f : Vec2{};
    // Framing multiplies the zoomed scale and replaces the anchor. Without it, zoom 2, x position
    // 100 and a centre of 360 give scale 0.5 and origin 360 - 50 = 310, so world x 100 lands at 50
    // + 310 = 360.
    if (framed_) {
        s = s * framing_scale_;
        anchor = framing_anchor_;
    }
    // screen = (world - pos) / zoom + anchor
    return Transform2D{{s.x, 0.0f}, {0.0f, s.y}, anchor - pos * s};
}

Camera2D* Camera2D::get_current(const SceneTree& tree) {
    auto& t = const_cast<SceneTree&>(tree);
    return node_cast<Camera2D>(t.service<CurrentCamera>().id.resolve());
}

void Camera2D::update_canvas_transform(SceneTree& tree) {
    Camera2D* cam = get_current(tree);
    tree.set_canvas_transform(cam ? cam->get_canvas_transform_for(tree.get_design_size())
                                  : Transform2D{});
}

}  // namespace kv
