/*
 * Writes a level document back to JSON in the shape the editor uses. LevelDocument::to_json builds
 * the outer object and calls ItemRecord::to_json for each item. That method walks the key table of
 * the item's kind, and an orbiting system goes on to write_orbits, which calls ItemRecord::to_json
 * again for its members. Optional values that are unset are mostly left out, so a reader can tell
 * "not given" from a stored value.
 */
#include "game/Documents/LevelDocument.h"

#include "game/Documents/ItemKinds.h"

namespace kv {

const char* level_item_kind_name(LevelItemKind kind) {
    return ItemKinds::of(kind).name;
}

namespace {

// The three orbit vectors must have equal lengths, since b alone sets the loop count. orbit_keys
// gives the names in the order semi-axis, velocity, direction, the same order the reader uses.
void write_orbits(const ItemRecord& item, Json& out) {
    out["system_type"] = item.system_type;
    for (std::size_t k = 0; k < item.b.size(); ++k) {
        const auto names = ItemKinds::orbit_keys(item.system_type, static_cast<int>(k));
        out[names[0]] = item.b[k];
        out[names[1]] = item.velocity_multiplier[k];
        out[names[2]] = item.revolving_direction[k];
    }
    Json children = Json::array();
    for (const auto& member : item.children) {
        children.push_back(member.to_json());
    }
    out["children"] = std::move(children);
}

}  // namespace

Json ItemRecord::to_json() const {
    Json out;
    out["item_type"] = static_cast<int>(item_type);
    out["x"] = x;
    out["y"] = y;
    out["rotation"] = rotation;
    out["name"] = name;
    for (const ItemKinds::Key& key : ItemKinds::of(item_type).keys) {
        switch (key.type) {
            case ItemKinds::KeyType::REAL:
                if ((this->*key.real).has_value() || key.always_written) {
                    out[key.name] = (this->*key.real).value_or(key.default_value);
                }
                break;
            case ItemKinds::KeyType::FLAG:
                // The table keeps a flag's default as a number, and nonzero means true. With
                // default 1.0 and no always_written, true is left out and false is written.
                if (key.always_written || this->*key.flag != (key.default_value != 0.0)) {
                    out[key.name] = this->*key.flag;
                }
                break;
            case ItemKinds::KeyType::PATH:
                out[key.name] = exit_path ? Json(*exit_path) : nullptr;
                break;
            // Orbit keys and children depend on system_type, so write_orbits adds them after the
            // loop.
            case ItemKinds::KeyType::STRUCTURE:
                break;
        }
    }
    if (item_type == LevelItemKind::OB) {
        write_orbits(*this, out);
    }
    if (!tags.empty()) {
        out["tags"] = tags;
    }
    if (start_rotation) {
        out["start_rotation"] = *start_rotation;
    }
    return out;
}

Json LevelDocument::to_json() const {
    Json out;
    out["__v__"] = version;
    if (id) {
        out["id"] = *id;
    }
    if (name) {
        out["name"] = *name;
    }
    Json list = Json::array();
    for (const auto& item : items) {
        list.push_back(item.to_json());
    }
    out["items"] = std::move(list);
    out["all_is_well"] = all_is_well;
    // empty() tests the same four fields as the block below, so s gains at least one key. A new
    // setting has to be added in both places, or it is lost when it is the only one set.
    if (!settings.empty()) {
        Json s;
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
