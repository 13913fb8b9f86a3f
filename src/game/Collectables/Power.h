#pragma once

#include <string>

#include "game/Collectables/Collectable.h"
#include "game/Documents/RecordedBody.h"

namespace kv {

/// A power item: takes `force` off the craft's used force
/// (`power_up_with_one_star`), so the launch rates as if it were gentler.
/// Plays its idle animation at once and again after a fresh random delay of
/// 2 to 7 s each time (scheduled on "IdleTween").
class Power : public Collectable, public RecordedBody {
  public:
    /// Its force, when the record gives one.
    void apply_record(const ItemRecord& item) override;
    static constexpr double ANIMATION_DURATION = 0.5;
    static constexpr double IDLE_MIN = 2.0;
    static constexpr double IDLE_MAX = 7.0;

    explicit Power(std::string name = "Power");

    /// The force one item takes off the used force; a level setting.
    double force = 0.55;
    /// The last delay drawn before the next idle animation, seconds.
    double last_idle_delay = 0.0;

  protected:
    void act_on(DefaultPlayer& player) override;
    double animation_duration() const override { return ANIMATION_DURATION; }
    void start_idle() override;

  private:
    void idle_step();
};

}  // namespace kv
