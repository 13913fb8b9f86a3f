#pragma once

#include "game/Massive/MassiveCore.h"

namespace kv {

/// A planet: sized once from its mass when it enters the level
/// (radius = 30 × (|mass| ÷ 0.5 + 1)^0.125, picture scaled to match). No effects,
/// no anti-matter look. Template "Massive/Planet" (tags "massive", "target").
class Planet : public MassiveCore {
  public:
    explicit Planet(std::string name = "Planet");

    void _ready() override;

    /// Radius a planet of `mass` takes.
    static double radius_for_mass(double mass);
    /// Picture variant used by the template (0-based), kept for rebuilding.
    int look = 0;
};

}  // namespace kv
