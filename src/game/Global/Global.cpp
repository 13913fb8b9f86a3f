#include "game/Global/Global.h"

#include <algorithm>
#include <cmath>

namespace kv {

namespace {

struct Settings {
    std::string player_packed_scene = "Player/Default";
    bool sounds = true;
    bool vibration = true;
};

Settings& settings() {
    static Settings s;
    return s;
}

}  // namespace

std::int64_t Global::calculate_stars_number(double force, double total_force) {
    // A zero or broken total would divide into NaN; such a level rates the least.
    if (!(total_force > 0.0) || !std::isfinite(total_force) || !std::isfinite(force)) {
        return 1;
    }
    const double rating = std::floor(std::fabs(total_force - force) / total_force * 3.0) + 1.0;
    return static_cast<std::int64_t>(std::min(rating, 3.0));
}

const std::string& Global::player_packed_scene() {
    return settings().player_packed_scene;
}

void Global::set_player_packed_scene(const std::string& template_name) {
    settings().player_packed_scene = template_name;
}

bool Global::get_sounds() {
    return settings().sounds;
}

void Global::set_sounds(bool on) {
    settings().sounds = on;
}

bool Global::get_vibration() {
    return settings().vibration;
}

void Global::set_vibration(bool on) {
    settings().vibration = on;
}

}  // namespace kv
