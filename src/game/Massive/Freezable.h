#pragma once

namespace kv {

/// Something the freeze item slows or stops for a while: orbiting systems and
/// star gates (bodies have the same pair on MassiveCore). `unfreez` undoes
/// one `freez`.
class Freezable {
  public:
    virtual ~Freezable() = default;
    /// Slows or stops the motion.
    virtual void freez() = 0;
    /// Undoes one `freez`.
    virtual void unfreez() = 0;
};

}  // namespace kv
