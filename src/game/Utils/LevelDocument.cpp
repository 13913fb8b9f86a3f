/*
 * Turns a level held in memory into JSON. The level's to_json writes its header fields and then
 * calls to_json on its items in their stored order, while an OB item recurses into its children
 * through write_orbits. The ordered JSON type keeps keys in insertion order, so the order of the
 * assignments is the order in the output. An unset optional is mostly left out, and the places
 * that write null or a default instead do so on purpose for that key.
 */
#include "game/Utils/LevelDocument.h"

#include "game/Global/Global.h"

namespace kv {

// The editor's kinds keep the editor's numbers: created-level records store them.
static_assert(static_cast<int>(LevelItemKind::PLAYER) == static_cast<int>(ItemsTypes::PLAYER));
static_assert(static_cast<int>(LevelItemKind::OB) == static_cast<int>(ItemsTypes::OB));
static_assert(static_cast<int>(LevelItemKind::SGEX2) == static_cast<int>(ItemsTypes::SGEX2));

// The switch has no default, so a compiler that warns about unhandled enumerators can point here
// when a kind is added. A number cast to the enum that matches no kind falls through to "?". The
// names are string literals, so callers never free them.
const char* level_item_kind_name(LevelItemKind kind) {
    switch (kind) {
        case LevelItemKind::PLAYER:
            return "PLAYER";
        case LevelItemKind::PLANET:
            return "PLANET";
        case LevelItemKind::BH:
            return "BH";
        case LevelItemKind::OB:
            return "OB";
        case LevelItemKind::SGE:
            return "SGE";
        case LevelItemKind::SGEX1:
            return "SGEX1";
        case LevelItemKind::SGEX2:
            return "SGEX2";
        case LevelItemKind::STAR:
            return "STAR";
        case LevelItemKind::POWER:
            return "POWER";
    }
    return "?";
}

namespace {

// Reads b, velocity_multiplier and revolving_direction in parallel. The loop is bounded by b
// alone, so the other two must hold at least as many entries.
void write_orbits(const ItemRecord& item, nlohmann::ordered_json& out) {
    out["system_type"] = item.system_type;
    const bool binary = item.system_type == 2;
    for (std::size_t k = 0; k < item.b.size(); ++k) {
        // System type 2 uses the plain keys "b", "velocity_multiplier" and "revolving_direction".
        // Other types number them from one, so k = 0 gives "b1" and k = 1 gives "b2".
        std::string suffix = binary ? "" : std::to_string(k + 1);
        out["b" + suffix] = item.b[k];
        out["velocity_multiplier" + suffix] = item.velocity_multiplier[k];
        out["revolving_direction" + suffix] = item.revolving_direction[k];
    }
    // Starting from an explicit array makes an item without children write [] and not null.
    nlohmann::ordered_json children = nlohmann::ordered_json::array();
    for (const auto& member : item.children) {
        children.push_back(member.to_json());
    }
    out["children"] = std::move(children);
}

}  // namespace

nlohmann::ordered_json ItemRecord::to_json() const {
    nlohmann::ordered_json out;
    out["item_type"] = static_cast<int>(item_type);
    out["x"] = x;
    out["y"] = y;
    out["rotation"] = rotation;
    out["name"] = name;
    switch (item_type) {
        case LevelItemKind::PLANET:
            if (mass) {
                out["mass"] = *mass;
            }
            // Only the false case is written, so a planet without this key is a target.
            if (!target) {
                out["target"] = false;
            }
            break;
        case LevelItemKind::BH:
            // Unlike a planet, a BH always carries a mass, with 100 standing in when none is set.
            out["mass"] = mass.value_or(100.0);
            out["anti_matter"] = anti_matter;
            break;
        case LevelItemKind::SGE:
            // The key is present even without a path; null then says there is none.
            out["exit_path"] = exit_path ? nlohmann::ordered_json(*exit_path) : nullptr;
            break;
        case LevelItemKind::SGEX1:
        case LevelItemKind::SGEX2:
            if (radial_velocity) {
                out["radial_velocity"] = *radial_velocity;
            }
            break;
        case LevelItemKind::POWER:
            if (force) {
                out["force"] = *force;
            }
            break;
        case LevelItemKind::OB:
            write_orbits(*this, out);
            break;
        default:
            break;
    }
    if (!tags.empty()) {
        out["tags"] = tags;
    }
    if (start_rotation) {
        out["start_rotation"] = *start_rotation;
    }
    return out;
}

nlohmann::ordered_json LevelDocument::to_json() const {
    nlohmann::ordered_json out;
    out["__v__"] = version;
    if (id) {
        out["id"] = *id;
    }
    if (name) {
        out["name"] = *name;
    }
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const auto& item : items) {
        list.push_back(item.to_json());
    }
    out["items"] = std::move(list);
    out["all_is_well"] = all_is_well;
    // The object s stays null until its first key is assigned, so empty() has to cover the same
    // four fields that are written below.
    if (!settings.empty()) {
        nlohmann::ordered_json s;
        if (settings.initial_zoom) {
            s["initial_zoom"] = *settings.initial_zoom;
        }
        if (settings.max_stretching_distance) {
            s["max_stretching_distance"] = *settings.max_stretching_distance;
        }
        if (settings.forced_player) {
            s["forced_player"] = *settings.forced_player;
        }
        if (settings.suggest_spaceship_key) {
            s["suggest_spaceship_key"] = *settings.suggest_spaceship_key;
        }
        out["settings"] = std::move(s);
    }
    if (!tutorial.empty()) {
        out["tutorial"] = tutorial;
    }
    return out;
}

}  // namespace kv
