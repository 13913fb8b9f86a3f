#pragma once

#include <string>

#include "game/Documents/RecordedBody.h"
#include "game/Massive/MassiveCore.h"

namespace kv {

/// A planet: sized once from its mass when it enters the level
/// (radius = 30 × (|mass| ÷ 0.5 + 1)^0.125, picture scaled to match). No effects,
/// no anti-matter look. A target gets a pulsing "TargetBeacon" ring and a deadly planet
/// a red "DangerRim", both scaled with the planet. Template "Massive/Planet" (tags
/// "massive", "target").
class Planet : public MassiveCore, public RecordedBody {
  public:
    explicit Planet(std::string name = "Planet");

    /// Its mass, and whether touching it wins.
    void apply_record(const ItemRecord& item) override;

    void _ready() override;

    /// Radius a planet of `mass` takes.
    static double radius_for_mass(double mass);
    /// Number of planet pictures.
    static constexpr int LOOK_COUNT = 5;
    /// Picture variant 0..LOOK_COUNT-1; −1 picks one from the name, so the
    /// planets of a level differ yet look the same on every replay.
    int look = -1;
    /// Picture name of variant `look`.
    static std::string picture_for_look(int look);
    /// The variant a planet named `name` takes when its `look` is −1.
    static int look_for_name(const std::string& name);
    /// How much a planet of `mass` scales its pictures.
    static float picture_scale(double mass);
    /// Seconds of one pulse of the target's beacon.
    static constexpr double BEACON_PERIOD = 1.6;

  private:
    /// The target and danger cues, from the planet's tags.
    void add_role_cues();
};

}  // namespace kv
