#pragma once

#include "engine/ui/Range.h"

namespace kv {

/// A Range the player sets by pressing or dragging along a rounded track
/// with a round grabber: HSlider runs left (min) to right, VSlider bottom
/// (min) to top. A press jumps the grabber under the finger and drags follow
/// it; the mouse wheel moves one step.
class Slider : public Range {
  public:
    enum class Orientation { Horizontal, Vertical };
    static constexpr float GRABBER_RADIUS = 24.0f;
    static constexpr float TRACK_THICKNESS = 16.0f;

    explicit Slider(Orientation orientation, std::string name = "Slider");

    Orientation get_orientation() const { return orientation_; }
    bool is_editable() const { return editable_; }
    void set_editable(bool e) { editable_ = e; }
    /// The grabber's centre in local units.
    Vec2 grabber_center() const;

    Vec2 get_minimum_size() const override;
    void _gui_input(InputEvent& event) override;
    void _gui_cancel() override { dragging_ = false; }
    void _draw(Canvas& canvas) override;

  private:
    double ratio_at(Vec2 local) const;

    Orientation orientation_;
    bool editable_ = true;
    bool dragging_ = false;
};

}  // namespace kv
