#pragma once

#include "engine/core/Vec2.h"

namespace kv {

/// How far the finger moved becomes the drag: one curve for every level and every
/// zoom, so the same finger length earns the same stars everywhere. The pull is the
/// finger's screen offset (design units) from where the craft showed at the grab; the
/// camera zooming out while aiming only changes what is shown. The first units count
/// one to one for a 500 limit, then the curve steepens so that FULL_PULL reaches the
/// level's drag limit L from any start that has that much room.
class AimPull {
  public:
    /// Finger length, in design units, of a full drag.
    static constexpr double FULL_PULL = 160.0;
    /// Steepness: drag = L × t (1 + K t) ÷ (1 + K) with t = pull ÷ FULL_PULL.
    static constexpr double K = 2.125;

    /// The drag vector for a finger pull, for a level whose drag limit is `limit`.
    static Vec2 drag_for_pull(Vec2 pull, double limit);
    /// The finger pull that gives `drag` (its inverse; drags beyond `limit` need a full pull).
    static Vec2 pull_for_drag(Vec2 drag, double limit);
};

}  // namespace kv
