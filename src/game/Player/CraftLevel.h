#pragma once

namespace kv {

class Camera2D;

/// What the spacecraft asks of the level it flies in (Level is one): the camera it
/// zooms back in at the launch and the longest drag the level allows.
class CraftLevel {
  public:
    virtual ~CraftLevel() = default;
    /// The level's camera, or nullptr.
    virtual Camera2D* craft_camera() const = 0;
    /// The level's longest drag before the force multiplier, in design units.
    virtual double craft_stretch_limit() const = 0;
};

}  // namespace kv
