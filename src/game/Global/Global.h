#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Vec2.h"

namespace kv {

/// Kinds of level items, in document order of their numbers.
enum class ItemsTypes : int { PLAYER = 0, PLANET, BH, OB, SGE, SGEX1, SGEX2 };

/// The game flow's shared constants and rules. (The process-wide flow object
/// grows here; for now it holds what flights need.)
class Global {
  public:
    /// The design canvas, in design units.
    static constexpr Vec2 WINDOW_DEV_SIZE{720.0f, 1280.0f};

    /// Stars of a launch: min(floor(|total − force| ÷ total × 3) + 1, 3).
    /// A non-positive or non-finite total rates 1 star.
    static std::int64_t calculate_stars_number(double force, double total_force);

    /// The template of the spacecraft in use ("Player/<key>").
    static const std::string& player_packed_scene();
    static void set_player_packed_scene(const std::string& template_name);

    /// The sounds and vibration settings (every sound plays only while sounds are on).
    static bool get_sounds();
    static void set_sounds(bool on);
    static bool get_vibration();
    static void set_vibration(bool on);
};

}  // namespace kv
