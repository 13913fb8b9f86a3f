#pragma once

#include "game/Documents/RecordedBody.h"
#include "game/Massive/MassiveCore.h"

namespace kv {

class CPUParticles2D;

/// A black hole, sized by its mass: radius = DEFAULT_RADIUS × (|mass| ÷ 100 + 1)^0.4,
/// with the picture and both emitters scaled by the same ratio. Ordinary holes show
/// particles flowing in; anti-matter ones (by the flag, not the mass sign) show
/// particles flowing out and the sign. So that pull and push read at a glance, an
/// ordinary hole also turns its accretion "Swirl" inward, and an anti-matter one shows
/// a bright core with rings ("PushRipple1".."3") running outward; both slow down while
/// frozen. Parts: "CollisionShape2D", "Sprite", "Swirl", "PushRipple1".."3",
/// "Particles2DInward", "Particles2DOutward", "AntiMatterBlackHoleSign".
/// Template "Massive/BlackHole" (tags "massive", "deadly").
class BlackHole : public MassiveCore, public RecordedBody {
  public:
    /// Its mass (the default one when the record has none), then anti-matter.
    void apply_record(const ItemRecord& item) override;
    static constexpr double DEFAULT_RADIUS = 30.0;
    /// Particle lifetimes (seconds) while frozen and otherwise.
    static constexpr double FROZEN_LIFETIME = 7.0;
    static constexpr double NORMAL_LIFETIME = 2.0;
    /// Outward rings of an anti-matter hole.
    static constexpr int RIPPLE_COUNT = 3;
    /// Turns per second of the swirl, and seconds a ripple takes to run out.
    static constexpr double SWIRL_SPEED = 0.35;
    static constexpr double RIPPLE_PERIOD = 1.8;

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
    void _process(double delta) override;

    /// Radius a black hole of `mass` takes.
    static double radius_for_mass(double mass);

    CPUParticles2D* get_inward() const;
    CPUParticles2D* get_outward() const;

  private:
    /// 1, or the frozen share of it.
    double motion_ = 1.0;
    double clock_ = 0.0;
};

}  // namespace kv
