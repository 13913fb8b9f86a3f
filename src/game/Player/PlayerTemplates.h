#pragma once

#include <string>
#include <vector>

namespace kv {

/// One spacecraft template's content.
struct CraftLook {
    std::string key;          ///< "Default", "1" … "5"
    std::string picture;      ///< the craft's picture
    std::string exhaust;      ///< exhaust particle picture
    double force_multiplier;  ///< force_multiplier_x1000
    double engine_pitch;      ///< engine and explosion sounds are pitched per craft
};

/// The six spacecraft, in shop order.
const std::vector<CraftLook>& craft_looks();

/// Registers "Player/Default" and "Player/1" … "Player/5".
void register_player_templates();

}  // namespace kv
