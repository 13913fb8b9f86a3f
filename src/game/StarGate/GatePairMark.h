#pragma once

#include <string>

#include "engine/core/Color.h"
#include "engine/scene/Node2D.h"

namespace kv {

/// "PairMark": the number a star gate entry and its exit share, in a small disc ringed
/// with the pair's colour, so players who cannot tell the colours apart still see
/// which swirl leads where. It stays upright and in its corner while the gate spins
/// (`hold_still`). Drawing only: the flight never reads it.
class GatePairMark : public Node2D {
  public:
    static constexpr float RADIUS = 19.0f;
    /// Where it sits from the gate's centre: on the swirl's upper right rim.
    static constexpr Vec2 CORNER{30.0f, -30.0f};

    GatePairMark();

    /// Shows `number` (1 for the first pair) ringed with `ring`.
    void set_pair(int number, Color ring);
    const std::string& get_text() const { return text_; }
    /// Undoes the gate's spin of `gate_rotation` radians.
    void hold_still(float gate_rotation);

    void _draw(Canvas& canvas) override;

  private:
    std::string text_;
    Color ring_ = colors::WHITE;
};

}  // namespace kv
