#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/NodeId.h"
#include "engine/scene/NodePath.h"
#include "engine/scene/Path2D.h"

namespace kv {

class Balance;
class PathFollow2D;

/// "UI/CoinsPath": a curve along which `nbr` coins fly into a Balance badge. Idle until
/// `play_animation`; then, every physics tick, it releases a coin at the curve's start
/// every third tick (two ticks of waiting between releases) while `nbr` > 0, and moves
/// every coin on by `velocity` × delta (fractions of the curve per second). A coin that
/// passes the end adds `step` to the badge (when there is one), plays the coin sound
/// unless `mute`, and is freed. `velocity` is `nbr` / 2, taken from `nbr` as it is when
/// the path enters the tree; setting `nbr` later changes the count, not the speed.
class CoinsPath : public Path2D {
  public:
    static constexpr std::int64_t FRAMES_TO_WAIT = 2;

    explicit CoinsPath(std::string name = "CoinsPath");

    std::int64_t nbr = 10;
    /// The badge the coins fill, relative to this path.
    NodePath target_balance_path;
    std::int64_t step = 1;
    double velocity = 0.0;
    std::int64_t remaining_frames = 0;
    bool mute = false;

    /// Starts the flight (turns the per-tick work on).
    void play_animation();
    /// Coins now in flight.
    int coins_in_flight() const;

    void _ready() override;
    void _physics_process(double delta) override;

  private:
    struct Coin {
        NodeRef<PathFollow2D> follower;
        double at = 0.0;
    };

    NodeRef<Balance> target_;
    std::vector<Coin> coins_;
};

}  // namespace kv
