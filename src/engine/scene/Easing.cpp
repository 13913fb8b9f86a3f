/*
 * Computes eased progress from one In curve per family. Out is that curve turned around, and InOut
 * and OutIn join two half-size copies that meet at progress 0.5 when t is 0.5. Each public
 * function clamps t itself, so it can be called directly.
 */
#include "engine/scene/Easing.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Math.h"

namespace kv {

namespace {

constexpr double BACK_OVERSHOOT = 1.70158;
constexpr double ELASTIC_PERIOD = 0.3;

double elastic_in(double t) {
    // The ends are pinned because the formula gives about -0.0005 at t = 0, not 0.
    if (t <= 0.0) {
        return 0.0;
    }
    if (t >= 1.0) {
        return 1.0;
    }
    const double s = ELASTIC_PERIOD / 4.0;
    const double u = t - 1.0;
    return -std::pow(2.0, 10.0 * u) * std::sin((u - s) * TAU / ELASTIC_PERIOD);
}

}  // namespace

double Easing::ease_in(Trans trans, double t) {
    t = std::clamp(t, 0.0, 1.0);
    switch (trans) {
        case Trans::Linear:
            return t;
        case Trans::Quad:
            return t * t;
        case Trans::Cubic:
            return t * t * t;
        case Trans::Back:
            // Dips below zero first: t = 0.5 gives about -0.088.
            return t * t * ((BACK_OVERSHOOT + 1.0) * t - BACK_OVERSHOOT);
        case Trans::Elastic:
            return elastic_in(t);
    }
    return t;
}

double Easing::ease_out(Trans trans, double t) {
    t = std::clamp(t, 0.0, 1.0);
    return 1.0 - ease_in(trans, 1.0 - t);
}

double Easing::ease(Trans trans, Ease ease, double t) {
    t = std::clamp(t, 0.0, 1.0);
    switch (ease) {
        case Ease::In:
            return ease_in(trans, t);
        case Ease::Out:
            return ease_out(trans, t);
        case Ease::InOut:
            // With Quad, t = 0.25 gives 0.125 and t = 0.75 gives 0.875.
            return t < 0.5 ? 0.5 * ease_in(trans, 2.0 * t)
                           : 0.5 + 0.5 * ease_out(trans, 2.0 * t - 1.0);
        case Ease::OutIn:
            return t < 0.5 ? 0.5 * ease_out(trans, 2.0 * t)
                           : 0.5 + 0.5 * ease_in(trans, 2.0 * t - 1.0);
    }
    return t;
}

}  // namespace kv
