#pragma once

#include <sigc++/sigc++.h>
#include <string>

#include "engine/core/Rect2.h"
#include "engine/input/InputEvent.h"
#include "engine/scene/CanvasItem.h"

namespace kv {

/// How a control treats the pointer: Stop takes it; Pass takes it and also
/// offers it to the parent control; Ignore lets it fall through to whatever
/// lies below. A press over a Stop or Pass control never reaches the late
/// input stage.
enum class MouseFilter { Stop, Pass, Ignore };

enum class FocusMode { None, Click };

/// How a container sizes a child along one axis (bit set).
namespace size_flags {
inline constexpr int FILL = 1;           ///< take the whole cell
inline constexpr int EXPAND = 2;         ///< share the space left over
inline constexpr int SHRINK_CENTER = 4;  ///< minimum size, centred in the cell
inline constexpr int SHRINK_END = 8;     ///< minimum size, at the cell's end
}  // namespace size_flags

/// Where a control sits inside its parent's rectangle (the parent control, or
/// the viewport for a control without one).
enum class LayoutPreset {
    TopLeft,
    TopRight,
    BottomLeft,
    BottomRight,
    CenterTop,
    CenterBottom,
    Center,
    TopWide,
    BottomWide,
    FullRect
};

/// A rectangle of the interface: position and size in the parent's units
/// (design units; y grows downward), drawn by `_draw` in local units with
/// (0, 0) at the top-left corner. Scale and rotation turn about
/// `pivot_offset`. The size never falls below the combined minimum size (the
/// custom minimum and what the content needs). When anchors are used, the
/// rectangle follows the parent's: each edge sits at an anchor fraction of
/// the parent plus a margin. Pointer events reach `_gui_input` through the
/// controls input stage (GuiInput) with positions in local units.
class Control : public CanvasItem {
  public:
    explicit Control(std::string name = "Control");

    // --- rectangle ----------------------------------------------------------
    Vec2 get_position() const { return position_; }
    void set_position(Vec2 p);
    Vec2 get_size() const { return size_; }
    /// Sets the size, raised to the combined minimum size.
    void set_size(Vec2 s);
    Rect2 get_rect() const { return {position_, size_}; }
    void set_rect(Rect2 r);
    /// Top-left corner in canvas units (the parent chain's transforms applied).
    Vec2 get_global_position() const;
    void set_global_position(Vec2 p);
    /// The rectangle in canvas units (its bounding box when turned).
    Rect2 get_global_rect() const;
    Vec2 get_scale() const { return scale_; }
    void set_scale(Vec2 s) { scale_ = s; }
    /// Radians, clockwise on screen.
    float get_rotation() const { return rotation_; }
    void set_rotation(float r) { rotation_ = r; }
    Vec2 get_pivot_offset() const { return pivot_offset_; }
    void set_pivot_offset(Vec2 p) { pivot_offset_ = p; }
    Transform2D get_transform() const override;

    // --- minimum size -------------------------------------------------------
    Vec2 get_custom_minimum_size() const { return custom_min_size_; }
    void set_custom_minimum_size(Vec2 s);
    /// What the content needs (text, picture, children); none by default.
    virtual Vec2 get_minimum_size() const { return {}; }
    /// The larger of the custom minimum and the content's, per axis.
    Vec2 get_combined_minimum_size() const;
    /// Call when the content's minimum size may have changed: grows the
    /// control if needed and tells the parent container.
    void minimum_size_changed();

    // --- anchors ------------------------------------------------------------
    /// Edges as fractions (0..1) of the parent rectangle; switches anchoring on.
    void set_anchors(float left, float top, float right, float bottom);
    /// Offsets of the edges from their anchors.
    void set_margins(float left, float top, float right, float bottom);
    /// Anchors and margins for a preset; the current size stays on the axes
    /// the preset does not stretch.
    void set_anchors_preset(LayoutPreset preset);
    bool uses_anchors() const { return uses_anchors_; }
    /// Recomputes an anchored rectangle from the parent's (done automatically
    /// on entering the tree, on the parent's resize and on viewport changes).
    void apply_anchors();
    /// The rectangle anchors refer to: the parent control's, else the viewport's.
    Rect2 get_parent_area() const;

    // --- layout hints for containers ----------------------------------------
    int get_h_size_flags() const { return h_flags_; }
    void set_h_size_flags(int f) { h_flags_ = f; }
    int get_v_size_flags() const { return v_flags_; }
    void set_v_size_flags(int f) { v_flags_ = f; }
    float get_stretch_ratio() const { return stretch_ratio_; }
    void set_stretch_ratio(float r) { stretch_ratio_ = r; }

    // --- input --------------------------------------------------------------
    MouseFilter get_mouse_filter() const { return mouse_filter_; }
    void set_mouse_filter(MouseFilter f) { mouse_filter_ = f; }
    FocusMode get_focus_mode() const { return focus_mode_; }
    void set_focus_mode(FocusMode m) { focus_mode_ = m; }
    /// Makes this the control that receives keys and typed text.
    void grab_focus();
    void release_focus();
    bool has_focus() const;
    /// Whether a local point hits the control (its rectangle by default).
    virtual bool has_point(Vec2 local) const;
    /// The nearest ancestor that is a Control, or nullptr.
    Control* get_parent_control() const;

    /// A pointer event in local units (or a key/text event while focused).
    /// Set `event.handled` to keep a key or text event from later stages.
    virtual void _gui_input(InputEvent& /*event*/) {}
    /// A press this control took was given to an ancestor (a scroll area's
    /// drag): forget it without acting.
    virtual void _gui_cancel() {}
    /// Asked for every drag of a press that a descendant took; true takes the
    /// press over (the descendant gets `_gui_cancel`). `press_local` is where it began.
    virtual bool _gui_intercept_drag(const InputEvent& /*local*/, Vec2 /*press_local*/) {
        return false;
    }
    virtual void _focus_entered() {}
    virtual void _focus_exited() {}

    sigc::signal<void()> resized;
    sigc::signal<void()> minimum_size_changed_signal;
    sigc::signal<void()> focus_entered;
    sigc::signal<void()> focus_exited;

  protected:
    /// Called after the size changed (before `resized` is emitted).
    virtual void _resized() {}

    /// A child's minimum size changed (containers lay out again).
    virtual void _child_minimum_size_changed() {}

  private:
    void set_rect_keep_margins(Vec2 position, Vec2 size);
    void store_margins_from_rect();
    void on_tree_entered();
    void on_tree_exiting();
    void relayout_anchored_children();

    Vec2 position_;
    Vec2 size_;
    Vec2 scale_{1.0f, 1.0f};
    float rotation_ = 0.0f;
    Vec2 pivot_offset_;
    Vec2 custom_min_size_;
    bool uses_anchors_ = false;
    float anchors_[4] = {0, 0, 0, 0};
    float margins_[4] = {0, 0, 0, 0};
    int h_flags_ = size_flags::FILL;
    int v_flags_ = size_flags::FILL;
    float stretch_ratio_ = 1.0f;
    MouseFilter mouse_filter_ = MouseFilter::Stop;
    FocusMode focus_mode_ = FocusMode::None;
    sigc::connection viewport_connection_;
};

}  // namespace kv
