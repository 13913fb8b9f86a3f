#pragma once

namespace kv {

class DefaultPlayer;

/// A solid body that reacts when the spacecraft's move touches it (star gate
/// entries, tagged "stargate"). The craft calls `on_collision` after its own
/// tag tests.
class CraftContact {
  public:
    virtual ~CraftContact() = default;
    /// The craft `body` touched this body during its flight step.
    virtual void on_collision(DefaultPlayer* body) = 0;
};

}  // namespace kv
