#pragma once

#include "game/Massive/MassiveCore.h"

namespace kv {

class CPUParticles2D;

/// A black hole, sized by its mass: radius = DEFAULT_RADIUS × (|mass| ÷ 100 + 1)^0.4,
/// with the picture and both emitters scaled by the same ratio. Ordinary holes show
/// particles flowing in; anti-matter ones (by the flag, not the mass sign) show
/// particles flowing out and the sign. Parts: "CollisionShape2D", "Sprite",
/// "Particles2DInward", "Particles2DOutward", "AntiMatterBlackHoleSign".
/// Template "Massive/BlackHole" (tags "massive", "deadly").
class BlackHole : public MassiveCore {
  public:
    static constexpr double DEFAULT_RADIUS = 30.0;
    /// Particle lifetimes (seconds) while frozen and otherwise.
    static constexpr double FROZEN_LIFETIME = 7.0;
    static constexpr double NORMAL_LIFETIME = 2.0;

    explicit BlackHole(std::string name = "BlackHole");

    /// Stores the mass, then refreshes the look once the effect parts exist.
    void set_mass(double new_mass) override;
    /// As the base, then set_mass(mass).
    void set_anti_matter(bool new_anti_matter) override;
    /// Slows the shown particles (lifetime 7 s).
    void freez() override;
    /// Restores both particle lifetimes to 2 s.
    void unfreez() override;
    /// Shows the right effects and sizes the hole from its mass; skipped (look
    /// and size left as the template made them) when an effect part is missing.
    void set_up();

    void _ready() override;

    /// Radius a black hole of `mass` takes.
    static double radius_for_mass(double mass);

    CPUParticles2D* get_inward() const;
    CPUParticles2D* get_outward() const;
};

}  // namespace kv
