#pragma once

#include "engine/scene/Node2D.h"
#include "engine/scene/NodeId.h"

namespace kv {

/// The overlays of the game's first level, wired together: "Tutorial0" (the
/// level's greeting) and "TargetArrow" (bobbing above the target, animated by
/// "AnimationPlayer"), both removed with tutorial 1, "Tutorial1" (the demonstration)
/// and "Tutorial2" (shown when the demonstration ends; skipping it removes
/// tutorial 2 too, so nothing waits hidden).
class FirstLevelTutorial : public Node2D {
  public:
    /// The bobbing of "TargetArrow", played by "AnimationPlayer".
    static constexpr const char* ARROW_ANIMATION = "arrow_indicate";

    FirstLevelTutorial();

    /// Points "TargetArrow" at the level's target.
    void _ready() override;
    /// Keeps pointing there: the layer's place for a level point changes with the window
    /// (a landscape or square window is fitted after the level starts) and the framing.
    void _process(double delta) override;

  private:
    void point_arrow();

    NodeRef<Node2D> target_;
};

}  // namespace kv
