/*
 * Maps finger pull to level drag and back, keeping the vector's direction and stopping at a full
 * pull.
 */
#include "game/Player/AimPull.h"

#include <algorithm>
#include <cmath>

namespace kv {

Vec2 AimPull::drag_for_pull(Vec2 pull, double limit) {
    const double length = pull.length();
    if (length == 0.0 || limit <= 0.0) {
        return {};
    }
    const double t = std::min(length, FULL_PULL) / FULL_PULL;
    const double drag = limit * t * (1.0 + K * t) / (1.0 + K);
    return pull * static_cast<float>(drag / length);
}

Vec2 AimPull::pull_for_drag(Vec2 drag, double limit) {
    const double length = drag.length();
    if (length == 0.0 || limit <= 0.0) {
        return {};
    }
    const double u = std::min(length / limit, 1.0);
    // The positive root of K t² + t = u (1 + K): u = 1 gives (−1 + 5.25) ÷ 4.25 = 1.
    const double t = (-1.0 + std::sqrt(1.0 + 4.0 * K * u * (1.0 + K))) / (2.0 * K);
    return drag * static_cast<float>(t * FULL_PULL / length);
}

}  // namespace kv
