#pragma once

#include "game/Editor/ItemsIndicators/Indicator.h"

namespace kv {

/// A star gate exit on the canvas (type 1), tagged "stargate_exit" so gate
/// entries' handles find it. Its "Sprite" is the highlight shown while a
/// dragged handle hovers over it; its always-visible picture is "Image".
class StargateExitIndic : public Indicator {
  public:
    static constexpr double RADIUS = 100.0;

    explicit StargateExitIndic(std::string name = "StarGateExit");

    double get_item_radius() const override { return radius; }
    double radius = RADIUS;

    /// With `pressed`, lights up and answers true when `canvas_point` lies on
    /// the exit's picture; otherwise clears the highlight and answers false.
    bool process_handle_movement(bool pressed, Vec2 canvas_point);

  protected:
    StargateExitIndic(std::string name, LevelItemKind kind, const std::string& picture);
};

}  // namespace kv
