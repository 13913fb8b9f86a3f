#pragma once

#include <string>

#include "game/StarGate/StarGateExit.h"

namespace kv {

/// Type-2 star gate exit: as StarGateExit, and the spacecraft leaves at its
/// entry speed in the direction the exit is turned at the contact (its
/// global rotation; 0 is toward +x).
class StarGateExit2 : public StarGateExit {
  public:
    explicit StarGateExit2(std::string name = "StarGateExit2");

    /// As the base, then velocity = (|velocity|, 0) turned by the exit's global rotation.
    void spits_player_out(DefaultPlayer* player) override;
};

}  // namespace kv
