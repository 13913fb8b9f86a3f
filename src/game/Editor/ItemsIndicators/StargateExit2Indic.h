#pragma once

#include "game/Editor/ItemsIndicators/StargateExitIndic.h"

namespace kv {

/// A type-2 exit: spins in play at `radial_velocity` radians per frame, set
/// by its panel's slider as value × 0.003.
class StargateExit2Indic : public StargateExitIndic {
  public:
    static constexpr double SPIN_PER_STEP = 0.003;

    explicit StargateExit2Indic(std::string name = "StarGateExit2");

    double radial_velocity = 0.0;
    void set_speed(double v);

    ItemRecord to_record() const override;
    void apply_record(const ItemRecord& record) override;

  protected:
    void fill_panel() override;
};

}  // namespace kv
