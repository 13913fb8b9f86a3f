#pragma once

#include <string>

#include "game/Collectables/Collectable.h"

namespace kv {

/// A star to pick up: tells the craft `collect_a_star()`. Its "Timer" plays
/// the idle animation every 2 to 7 s (one period drawn at start, repeating).
class CollectableStar : public Collectable {
  public:
    static constexpr double ANIMATION_DURATION = 0.3;
    static constexpr double IDLE_MIN = 2.0;
    static constexpr double IDLE_MAX = 7.0;
    /// Every star item is in this group: the level counts them for the HUD.
    static constexpr const char* GROUP = "star_item";

    explicit CollectableStar(std::string name = "CollectableStar");

  protected:
    void act_on(DefaultPlayer& player) override;
    double animation_duration() const override { return ANIMATION_DURATION; }
    void start_idle() override;
};

}  // namespace kv
