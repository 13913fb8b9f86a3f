#pragma once

#include <sigc++/sigc++.h>

#include "engine/ui/Control.h"

namespace kv {

/// What a button shows now.
enum class ButtonDrawMode { Normal, Pressed, Disabled };

/// Press logic shared by the buttons. The "Click" inputs (left mouse button,
/// finger 0) press it: `button_down` on the press; on a release still over
/// the button, toggle buttons flip and emit `toggled(on)`, then every button
/// emits `pressed`; `button_up` follows every release. Sliding off before the
/// release cancels. A disabled button ignores input entirely.
class BaseButton : public Control {
  public:
    explicit BaseButton(std::string name = "BaseButton");

    bool is_disabled() const { return disabled_; }
    /// Disabling also drops a press in progress.
    void set_disabled(bool disabled);
    bool is_toggle_mode() const { return toggle_mode_; }
    void set_toggle_mode(bool on) { toggle_mode_ = on; }
    /// Toggle buttons: on or off. Others: held down right now.
    bool is_pressed() const;
    /// Sets a toggle button's state, emitting `toggled` when it changes.
    void set_pressed(bool on);
    void set_pressed_no_signal(bool on) { toggled_on_ = on; }
    /// Held by a pointer that is still over it.
    bool is_pressing() const { return held_ && inside_; }
    ButtonDrawMode get_draw_mode() const;
    /// Where a finger presses it (local units): its rectangle, grown about its middle to
    /// the theme's `min_touch_size` a side where smaller, so a small icon still takes a
    /// finger. What is drawn does not change.
    Rect2 get_touch_area() const;
    /// get_touch_area in the canvas's units.
    Rect2 get_touch_rect() const;
    bool has_point(Vec2 local) const override;

    void _gui_input(InputEvent& event) override;
    void _gui_cancel() override;

    sigc::signal<void()> pressed;
    sigc::signal<void(bool)> toggled;
    sigc::signal<void()> button_down;
    sigc::signal<void()> button_up;

  protected:
    /// Runs before the signals of an accepted press (derived buttons react here).
    virtual void _pressed() {}
    virtual void _toggled(bool /*on*/) {}

  private:
    bool disabled_ = false;
    bool toggle_mode_ = false;
    bool toggled_on_ = false;
    bool held_ = false;
    bool inside_ = false;
};

}  // namespace kv
