#pragma once

#include <sigc++/sigc++.h>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/scene/Easing.h"
#include "engine/ui/ScrollContainer.h"

namespace kv {

class Tween;

/// A scroll area that follows the finger and throws the content on a flick.
/// It watches every press, drag and release of the "Click" inputs in the
/// early input stage, wherever they land (ahead of the buttons, which still
/// get their presses): the content follows the finger while it is down, and
/// a button under a finger that moves past the dead zone lets go.
///
/// On release the flick is judged from the samples of the last
/// `flick_window_ms`: the oldest sample in that window is the flick start,
/// d its distance to the release point, and the flick duration
/// min(MAX_FLICK_DURATION, d / flick_divisor). A flick throws the scroll
/// against the finger's motion by (release − flick start) × duration ×
/// THROW_FACTOR. With a page width the throw is rounded to a whole page and
/// reached in SNAP_DURATION (a finger that rested before lifting snaps to the
/// nearest page by position alone); without one the scroll coasts over the
/// flick's duration and a resting finger leaves it where it is. Scroll values
/// stay within range throughout. Times come from Clock (milliseconds).
class FlickScrollContainer : public ScrollContainer {
  public:
    static constexpr double MAX_FLICK_DURATION = 0.3;
    static constexpr double THROW_FACTOR = 15.0;
    static constexpr double SNAP_DURATION = 0.2;

    explicit FlickScrollContainer(std::string name = "FlickScrollContainer");

    int get_flick_window_ms() const { return flick_window_ms_; }
    void set_flick_window_ms(int ms) { flick_window_ms_ = ms; }
    float get_flick_divisor() const { return flick_divisor_; }
    void set_flick_divisor(float d) { flick_divisor_ = d > 0.0f ? d : flick_divisor_; }
    /// 0: free coasting on both axes; above 0: horizontal pages of this width.
    float get_page_width() const { return page_width_; }
    void set_page_width(float w) { page_width_ = w > 0.0f ? w : 0.0f; }

    /// The page start nearest to `scroll` (half a page goes to the farther page).
    float nearest_page(float scroll) const;
    /// Animates the scroll to `target` (clamped as it goes), replacing any scroll
    /// animation running; `done` runs when it arrives (not when replaced).
    void animate_scroll_to(Vec2 target, double duration, Trans trans = Trans::Linear,
                           Ease ease = Ease::InOut, std::function<void()> done = {});
    /// Stops a running scroll animation where it is.
    void stop_scroll_animation();
    bool is_scroll_animating() const;
    Vec2 get_scroll() const { return {get_h_scroll(), get_v_scroll()}; }

    /// A finger is down and the content follows it.
    bool is_swiping() const { return swiping_; }
    /// The flick duration of a release with these samples (ms and points, oldest
    /// first, the release last), as judged by this area's window and divisor.
    double flick_duration(const std::vector<std::uint64_t>& times,
                          const std::vector<Vec2>& positions, Vec2* flick_start = nullptr) const;

    void _input(InputEvent& event) override;
    void _gui_input(InputEvent& event) override;
    bool _gui_intercept_drag(const InputEvent& local, Vec2 press_local) override;
    void _gui_cancel() override {}

    /// A swipe came to rest (after its snap or coast).
    sigc::signal<void()> swipe_ended;

  private:
    void on_press(Vec2 point);
    void on_drag(Vec2 point);
    void on_release(Vec2 point);
    void set_scroll(Vec2 s);
    void add_sample(Vec2 point);

    int flick_window_ms_ = 50;
    float flick_divisor_ = 700.0f;
    float page_width_ = 0.0f;
    bool swiping_ = false;
    Vec2 swipe_start_;
    Vec2 swipe_mouse_start_;
    std::vector<std::uint64_t> swipe_mouse_times_;
    std::vector<Vec2> swipe_mouse_positions_;
    Tween* animator_ = nullptr;
};

}  // namespace kv
