#pragma once

#include <string>

#include "engine/scene/Node2D.h"
#include "game/Documents/RecordedBody.h"
#include "game/Massive/Freezable.h"

namespace kv {

class GatePairMark;

class DefaultPlayer;
class Tween;

/// Type-1 star gate exit: a positioned item (not solid) where a swallowed
/// spacecraft reappears 0.1 s after the contact with the velocity it had.
/// Spins `radial_velocity` radians per frame (not per second) while not
/// frozen; an exit that starts with 0 does no per-frame work. Tagged
/// "stargate" so the freeze item reaches it. Parts: "Sprite", "PairMark", "Tween".
class StarGateExit : public Node2D, public Freezable, public RecordedBody {
  public:
    /// Its spin, when the record gives one.
    void apply_record(const ItemRecord& item) override;
    static constexpr double HIDDEN_TIME = 0.1;   ///< seconds until the craft flies on
    static constexpr double PULSE_TIME = 0.2;    ///< the exit's swell
    static constexpr double EXHAUST_RAMP = 0.3;  ///< exhaust and shrink-back
    static constexpr double SWELL_SCALE = 1.5;

    explicit StarGateExit(std::string name = "StarGateExit");

    /// Spin in radians per frame; a level setting.
    double radial_velocity = 0.005;
    /// 1, or 0 while frozen.
    int spin_factor = 1;

    /// Hides the craft at the exit, swells the exit, and schedules the release
    /// (0.1 s) and the end of the animation (0.2 s).
    virtual void spits_player_out(DefaultPlayer* player);
    /// Shows the craft and restarts its ticks: it flies on from here.
    void _release_player(DefaultPlayer* player);
    /// The exhaust emits again, ramping 1 → 50 particles; the exit shrinks back.
    void _finish_animation(DefaultPlayer* player);
    void freez() override { spin_factor = 0; }
    void unfreez() override { spin_factor = 1; }

    void _ready() override;
    void _process(double delta) override;

  protected:
    /// The exit's own animator.
    Tween* get_tween() const;

  private:
    GatePairMark* mark_ = nullptr;  // a part, freed with the gate
};

}  // namespace kv
