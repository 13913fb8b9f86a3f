/*
 * Keeps a control's rectangle, its anchors and margins, and its minimum size consistent with each
 * other. Geometry changes end in set_rect_keep_margins, which enforces the minimum and passes a
 * new size on to the children. Direct setters then recompute the margins from the result, while
 * anchor layout leaves the margins alone as the rule to apply again later. Changed minimums travel
 * up through the parent control, and changed sizes travel down through anchored children. Focus is
 * held by the tree's GuiInput, not here.
 */
#include "engine/ui/Control.h"

#include <algorithm>

#include "engine/scene/SceneTree.h"
#include "engine/ui/GuiInput.h"

namespace kv {

namespace {
Vec2 max_each(Vec2 a, Vec2 b) {
    return {std::max(a.x, b.x), std::max(a.y, b.y)};
}
}  // namespace

Control::Control(std::string name) : CanvasItem(std::move(name)) {
    tree_entered.connect(sigc::mem_fun(*this, &Control::on_tree_entered));
    tree_exiting.connect(sigc::mem_fun(*this, &Control::on_tree_exiting));
}

void Control::set_rect_keep_margins(Vec2 position, Vec2 size) {
    position_ = position;
    const Vec2 s = max_each(size, get_combined_minimum_size());
    // A pure move stops here: children are placed relative to this control, so they need no new
    // layout. The position is already stored by then.
    if (s == size_) {
        return;
    }
    size_ = s;
    // The control's own reaction runs first, then the anchored children, so `resized` handlers see
    // a finished layout.
    _resized();
    relayout_anchored_children();
    resized.emit();
}

void Control::set_position(Vec2 p) {
    set_rect_keep_margins(p, size_);
    // Uses the rectangle as it ended up, after any growth to the minimum size.
    store_margins_from_rect();
}

void Control::set_size(Vec2 s) {
    set_rect_keep_margins(position_, s);
    store_margins_from_rect();
}

void Control::set_rect(Rect2 r) {
    set_rect_keep_margins(r.position, r.size);
    store_margins_from_rect();
}

Transform2D Control::get_transform() const {
    Transform2D t = Transform2D::from_trs(position_ + pivot_offset_, rotation_, scale_);
    // Shifting by the pivot before rotating and scaling keeps that point fixed. With position (0,
    // 0), pivot (10, 10) and scale 2, the origin lands at (-10, -10).
    return t * Transform2D{{1.0f, 0.0f}, {0.0f, 1.0f}, -pivot_offset_};
}

Vec2 Control::get_global_position() const {
    return get_global_transform().origin;
}

void Control::set_global_position(Vec2 p) {
    Transform2D parent_global;
    if (auto* parent = node_cast<CanvasItem>(get_parent())) {
        parent_global = parent->get_global_transform();
    }
    const Vec2 in_parent = parent_global.affine_inverse().xform(p);
    // Rotation or scale about a pivot moves the transform's origin away from `position_`. The
    // offset does not depend on the position, so subtracting it puts the origin exactly on the
    // target.
    const Vec2 origin_offset = get_transform().origin - position_;
    set_position(in_parent - origin_offset);
}

Rect2 Control::get_global_rect() const {
    const Transform2D t = get_global_transform();
    // All four corners are needed, because under rotation any of them can be the outermost on an
    // axis.
    const Vec2 corners[4] = {t.xform({0.0f, 0.0f}), t.xform({size_.x, 0.0f}),
                             t.xform({0.0f, size_.y}), t.xform(size_)};
    Vec2 lo = corners[0], hi = corners[0];
    for (const Vec2& c : corners) {
        lo = {std::min(lo.x, c.x), std::min(lo.y, c.y)};
        hi = {std::max(hi.x, c.x), std::max(hi.y, c.y)};
    }
    return {lo, hi - lo};
}

void Control::set_custom_minimum_size(Vec2 s) {
    custom_min_size_ = s;
    minimum_size_changed();
}

Vec2 Control::get_combined_minimum_size() const {
    // The larger of the two wins on each axis: a custom (100, 0) with a content minimum of (60,
    // 30) gives (100, 30).
    return max_each(custom_min_size_, get_minimum_size());
}

void Control::minimum_size_changed() {
    const Vec2 min = get_combined_minimum_size();
    // Only ever grows the control; a lower minimum leaves the size as it is until something sets
    // it again. Passing the current size is enough, as the call raises it to the minimum.
    if (size_.x < min.x || size_.y < min.y) {
        set_rect_keep_margins(position_, size_);
    }
    minimum_size_changed_signal.emit();
    // Told last, so a parent container lays out a child that has already grown.
    if (Control* parent = get_parent_control()) {
        parent->_child_minimum_size_changed();
    }
}

// --- anchors ----------------------------------------------------------------

Rect2 Control::get_parent_area() const {
    // Anchors are fractions of this area: the parent control's size, else the tree's design size,
    // else nothing when outside a tree.
    if (Control* parent = get_parent_control()) {
        return {{}, parent->get_size()};
    }
    if (SceneTree* tree = get_tree()) {
        return {{}, tree->get_design_size()};
    }
    return {};
}

void Control::set_anchors(float left, float top, float right, float bottom) {
    uses_anchors_ = true;
    anchors_[0] = left;
    anchors_[1] = top;
    anchors_[2] = right;
    anchors_[3] = bottom;
    apply_anchors();
}

void Control::set_margins(float left, float top, float right, float bottom) {
    margins_[0] = left;
    margins_[1] = top;
    margins_[2] = right;
    margins_[3] = bottom;
    apply_anchors();
}

void Control::set_anchors_preset(LayoutPreset preset) {
    // The present size is built into the margins, so set the size before the preset. BottomRight
    // on a 100 by 50 control gives margins (-100, -50, 0, 0); in an 800 by 600 area it spans (700,
    // 550) to (800, 600). The Wide presets and FullRect stretch with the area instead on the axes
    // anchored from 0 to 1.
    const float w = size_.x, h = size_.y;
    struct Layout {
        float a[4];
        float m[4];
    };
    Layout l{};
    switch (preset) {
        case LayoutPreset::TopLeft:
            l = {{0, 0, 0, 0}, {0, 0, w, h}};
            break;
        case LayoutPreset::TopRight:
            l = {{1, 0, 1, 0}, {-w, 0, 0, h}};
            break;
        case LayoutPreset::BottomLeft:
            l = {{0, 1, 0, 1}, {0, -h, w, 0}};
            break;
        case LayoutPreset::BottomRight:
            l = {{1, 1, 1, 1}, {-w, -h, 0, 0}};
            break;
        case LayoutPreset::CenterTop:
            l = {{0.5f, 0, 0.5f, 0}, {-w / 2, 0, w / 2, h}};
            break;
        case LayoutPreset::CenterBottom:
            l = {{0.5f, 1, 0.5f, 1}, {-w / 2, -h, w / 2, 0}};
            break;
        case LayoutPreset::Center:
            l = {{0.5f, 0.5f, 0.5f, 0.5f}, {-w / 2, -h / 2, w / 2, h / 2}};
            break;
        case LayoutPreset::TopWide:
            l = {{0, 0, 1, 0}, {0, 0, 0, h}};
            break;
        case LayoutPreset::BottomWide:
            l = {{0, 1, 1, 1}, {0, -h, 0, 0}};
            break;
        case LayoutPreset::FullRect:
            l = {{0, 0, 1, 1}, {0, 0, 0, 0}};
            break;
    }
    uses_anchors_ = true;
    std::copy(std::begin(l.a), std::end(l.a), anchors_);
    std::copy(std::begin(l.m), std::end(l.m), margins_);
    apply_anchors();
}

void Control::apply_anchors() {
    if (!uses_anchors_) {
        return;
    }
    const Rect2 area = get_parent_area();
    // An empty area counts as missing only without a parent control; a parent of zero size is a
    // real area to lay out in.
    if (area.size == Vec2{} && !get_parent_control()) {
        return;  // not in a tree yet: done when it enters
    }
    // Each edge is its anchor's share of the area plus its margin: in a width of 800, anchors of
    // 0.5 with margins -50 and 50 give 350 to 450.
    const Vec2 lo{area.position.x + anchors_[0] * area.size.x + margins_[0],
                  area.position.y + anchors_[1] * area.size.y + margins_[1]};
    const Vec2 hi{area.position.x + anchors_[2] * area.size.x + margins_[2],
                  area.position.y + anchors_[3] * area.size.y + margins_[3]};
    // If the minimum size forces the control to grow, it extends right and down from `lo`. The
    // margins stay untouched, so the intended rectangle returns once the area has room for it.
    set_rect_keep_margins(lo, hi - lo);
}

// The inverse of apply_anchors. Without it, the next change of the parent's size would undo a
// position or size set by hand. Outside a tree the area is empty, so the margins are simply the
// edges themselves.
void Control::store_margins_from_rect() {
    if (!uses_anchors_) {
        return;
    }
    const Rect2 area = get_parent_area();
    margins_[0] = position_.x - anchors_[0] * area.size.x;
    margins_[1] = position_.y - anchors_[1] * area.size.y;
    margins_[2] = position_.x + size_.x - anchors_[2] * area.size.x;
    margins_[3] = position_.y + size_.y - anchors_[3] * area.size.y;
}

void Control::relayout_anchored_children() {
    for (Node* child : get_children()) {
        if (auto* c = node_cast<Control>(child); c && c->uses_anchors_) {
            c->apply_anchors();
        }
    }
}

void Control::on_tree_entered() {
    // Only a control without a parent control listens to the screen; the others are laid out again
    // by their parent when its size changes.
    if (!get_parent_control()) {
        viewport_connection_ =
            get_tree()->screen_resized.connect(sigc::mem_fun(*this, &Control::apply_anchors));
    }
    // Also settles anchors that were set before there was an area to measure against.
    apply_anchors();
}

void Control::on_tree_exiting() {
    viewport_connection_.disconnect();
    // Keeps the tree's GuiInput from still naming a control that has left it.
    if (has_focus()) {
        release_focus();
    }
}

// --- input ------------------------------------------------------------------

void Control::grab_focus() {
    if (SceneTree* tree = get_tree()) {
        GuiInput::of(*tree).set_focus(this);
    }
}

void Control::release_focus() {
    // Only the present owner may clear the focus, so a stray call cannot take it from another
    // control.
    if (SceneTree* tree = get_tree(); tree && has_focus()) {
        GuiInput::of(*tree).set_focus(nullptr);
    }
}

bool Control::has_focus() const {
    SceneTree* tree = get_tree();
    return tree && GuiInput::of(*tree).get_focus_owner() == this;
}

bool Control::has_point(Vec2 local) const {
    return Rect2{{}, size_}.has_point(local);
}

Control* Control::get_parent_control() const {
    return node_cast<Control>(get_parent());
}

}  // namespace kv
