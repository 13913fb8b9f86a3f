#pragma once

#include "engine/render/ClipsChildren.h"
#include "engine/ui/Container.h"

namespace kv {

/// A window onto a larger child (its first visible Control child, the
/// content). The scroll values are how far the content is moved left and up,
/// always within 0..(content size − window size) on each axis; the content is
/// clipped to the window. On a scrolling axis the content is as large as its
/// minimum size (at least the window); with scrolling off it is fitted to the
/// window. A finger drag scrolls, also when it starts on a button
/// inside: once it moves past a small dead zone the scroll area takes the
/// press and the button lets go. The mouse wheel scrolls too.
class ScrollContainer : public Container, public ClipsChildren {
  public:
    static constexpr float DRAG_DEAD_ZONE = 14.0f;
    static constexpr float WHEEL_STEP = 60.0f;

    explicit ScrollContainer(std::string name = "ScrollContainer");

    float get_h_scroll() const { return h_scroll_; }
    void set_h_scroll(float v);
    float get_v_scroll() const { return v_scroll_; }
    void set_v_scroll(float v);
    /// Largest scroll value on each axis (0 when the content fits).
    float get_max_h_scroll() const;
    float get_max_v_scroll() const;
    bool is_h_scroll_enabled() const { return h_enabled_; }
    void set_h_scroll_enabled(bool e);
    bool is_v_scroll_enabled() const { return v_enabled_; }
    void set_v_scroll_enabled(bool e);
    /// The content control, or nullptr.
    Control* get_content() const;
    bool is_dragging() const { return dragging_; }

    Vec2 get_minimum_size() const override { return {}; }
    /// Whether the content is cut at the window's edges (and only touchable inside).
    bool is_clipping_contents() const { return clip_contents_; }
    void set_clip_contents(bool clip) { clip_contents_ = clip; }
    /// Whether a finger drag scrolls (off when a subclass moves the scroll itself).
    bool is_drag_to_scroll() const { return drag_to_scroll_; }
    void set_drag_to_scroll(bool on) { drag_to_scroll_ = on; }
    bool get_children_clip_rect(Rect2& local_rect) const override {
        local_rect = {{}, get_size()};
        return clip_contents_;
    }
    void _gui_input(InputEvent& event) override;
    bool _gui_intercept_drag(const InputEvent& local, Vec2 press_local) override;
    void _gui_cancel() override { dragging_ = false; }

    sigc::signal<void()> scroll_started;
    sigc::signal<void()> scroll_ended;

  protected:
    void _sort() override;

  private:
    Vec2 content_size() const;
    void start_drag(Vec2 press_local);
    void drag_to(Vec2 local);
    void place_content();

    float h_scroll_ = 0.0f;
    float v_scroll_ = 0.0f;
    bool h_enabled_ = true;
    bool v_enabled_ = true;
    bool clip_contents_ = true;
    bool drag_to_scroll_ = true;
    bool dragging_ = false;
    Vec2 drag_press_;
    Vec2 drag_scroll_origin_;
};

}  // namespace kv
