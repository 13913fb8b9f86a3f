#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/io/Json.h"

namespace kv {

/// Kinds of level items. 0–6 are the editor's kinds (the same numbers as the
/// editor's item types); 7 and 8 are collectables, which only built-in
/// levels place.
enum class LevelItemKind : int {
    PLAYER = 0,
    PLANET = 1,
    BH = 2,
    OB = 3,
    SGE = 4,
    SGEX1 = 5,
    SGEX2 = 6,
    STAR = 7,
    POWER = 8,
};

/// The JSON name of a kind ("PLANET"), for messages.
const char* level_item_kind_name(LevelItemKind kind);

/// One placed thing of a level document, already validated. Positions are in
/// the parent's frame (design units, y down): the level for top-level items,
/// the system's own unrotated frame for members. Rotations are radians.
/// Optional fields are empty when the document did not give them, so the
/// builder can leave the body's own default in place.
struct ItemRecord {
    LevelItemKind item_type = LevelItemKind::PLANET;
    double x = 0.0;
    double y = 0.0;
    double rotation = 0.0;
    std::string name;
    /// Extra group tags ("deadly", "massive", …), beyond those of the body's template.
    std::vector<std::string> tags;
    /// Applied orientation (built-in levels only); `rotation` is the editor's
    /// stored value, which the game does not apply except to systems.
    std::optional<double> start_rotation;

    // PLANET and BH
    std::optional<double> mass;
    // PLANET: whether touching it wins (default true)
    bool target = true;
    // BH
    bool anti_matter = false;
    // SGE: relative path to the exit, or empty when not linked
    std::optional<std::string> exit_path;
    // SGEX1 / SGEX2: spin in radians per frame
    std::optional<double> radial_velocity;
    // POWER: force taken off the used force
    std::optional<double> force;

    // OB: 2 or 3, with one entry per orbiter in the orbit vectors below
    int system_type = 0;
    std::vector<double> b;                    ///< y semi-axis of each orbit
    std::vector<double> velocity_multiplier;  ///< speed factor of each orbiter
    std::vector<int> revolving_direction;     ///< −1, 0 or 1 for each orbiter
    /// The members: centre, orbiter 1, and orbiter 2 for a triple system.
    std::vector<ItemRecord> children;

    /// Back to the document's JSON form (the editor's record shape plus any extensions).
    Json to_json() const;
};

/// Level-wide settings of a built-in level (a created level uses those of
/// its runtime and carries none). Unset fields keep the level's defaults.
struct LevelSettings {
    std::optional<double> initial_zoom;             ///< 1 to 5
    std::optional<double> max_stretching_distance;  ///< 500 to 2000
    std::optional<std::string> forced_player;       ///< "", "Default", "1"…"4"
    std::optional<std::string> suggest_spaceship_key;

    bool empty() const {
        return !initial_zoom && !max_stretching_distance && !forced_player &&
               !suggest_spaceship_key;
    }
};

/// A whole level document: the editor's created-level record ("__v__", "id",
/// "name", "items", "all_is_well") optionally extended by built-in content
/// ("settings", "tutorial", collectables and extra item keys). See
/// assets/levels/README.md for the format.
struct LevelDocument {
    double version = 0.0;
    std::optional<std::string> id;
    std::optional<std::string> name;
    std::vector<ItemRecord> items;
    /// As stored; when the document had none, computed from the gate links.
    bool all_is_well = true;
    LevelSettings settings;
    /// Template name of a tutorial overlay shown over the level, or empty.
    std::string tutorial;

    /// True when it came from the editor (it has an "id"): it plays as a created level.
    bool is_created_level() const { return id.has_value(); }
    /// Back to JSON, keys in the document's order.
    Json to_json() const;
};

/// The created-level record is the same document without built-in extensions.
using CreatedLevelRecord = LevelDocument;

}  // namespace kv
