#pragma once

namespace kv {

/// The curve family of an animated value.
enum class Trans { Linear, Quad, Cubic, Back, Elastic };

/// Which end of the curve the easing shapes: In (slow start), Out (slow end),
/// InOut (In for the first half, Out for the second), OutIn (the reverse).
enum class Ease { In, Out, InOut, OutIn };

/// Easing curves on normalised time: `ease(trans, ease, t)` maps t in [0, 1] to the
/// progress of the value, 0 at t = 0 and 1 at t = 1 (back and elastic overshoot in
/// between). t outside [0, 1] is clamped. InOut and OutIn are composed from In and Out
/// on half the time each, so every family has all four forms.
class Easing {
  public:
    /// Progress for normalised time `t`.
    static double ease(Trans trans, Ease ease, double t);
    /// The In form of `trans` at t.
    static double ease_in(Trans trans, double t);
    /// The Out form of `trans` at t (the In curve mirrored: 1 - in(1 - t)).
    static double ease_out(Trans trans, double t);
};

}  // namespace kv
