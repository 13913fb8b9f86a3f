/*
 * Holds the table that describes each kind of level item, and the lookups built on it. make_table
 * builds the rows once, on the first call to all, and the other functions go through that table. A
 * kind's number is its row index, so rows must stay in enumerator order. Keys hold pointers to
 * ItemRecord members, which lets dropped_by_editor test a record's fields without a case for each
 * kind.
 */
#include "game/Documents/ItemKinds.h"

#include <algorithm>
#include <string_view>

#include "game/Documents/LevelDocumentReader.h"

namespace kv {

// Created-level records store these numbers: they never change.
static_assert(static_cast<int>(LevelItemKind::PLAYER) == 0);
// The build stops here if an added or removed enumerator shifts one of these numbers.
static_assert(static_cast<int>(LevelItemKind::OB) == 3);
static_assert(static_cast<int>(LevelItemKind::SGEX2) == 6);

namespace {

using Key = ItemKinds::Key;
using KeyType = ItemKinds::KeyType;
using R = LevelDocumentReader;

// A planet passes false and "mass": the key may be left out when writing, and the editor loses it.
// A black hole passes true and nullptr: always written, and kept by the editor. The range is
// symmetric, so negative masses are allowed, and an absent mass stands for 100.
Key mass_key(bool always, const char* editor_drops) {
    return {"mass", KeyType::REAL, -R::MAX_ABS_MASS, R::MAX_ABS_MASS, &ItemRecord::mass, nullptr,
            always, 100.0,         editor_drops};
}

// Shared by both exits; they differ only in whether the editor drops the spin (SGEX1) or keeps it
// (SGEX2, nullptr).
Key spin_key(const char* editor_drops) {
    return {"radial_velocity",
            KeyType::REAL,
            -R::MAX_ABS_RADIAL_VELOCITY,
            R::MAX_ABS_RADIAL_VELOCITY,
            &ItemRecord::radial_velocity,
            nullptr,
            false,
            0.0,
            editor_drops};
}

// Rows are filled by position, so a new member in the middle of Kind or Key shifts every value
// after it. Trailing members left out take their defaults from the header: the STAR and POWER rows
// stop after may_orbit, so their `tool` is "" and the palette skips them.
std::vector<ItemKinds::Kind> make_table() {
    using K = LevelItemKind;
    const std::vector<std::string> kBodyTags = {"deadly", "massive", "target"};
    return {
        {K::PLAYER,
         "PLAYER",
         "start point",
         "Player",
         {},
         {},
         "",
         nullptr,
         "Editor/ItemsIndicators/Player",
         false,
         false,
         "",
         "",
         "",
         false},
        {K::PLANET,
         "PLANET",
         "planet",
         "Planet",
         {mass_key(false, "mass"),
          {"target", KeyType::FLAG, 0, 0, nullptr, &ItemRecord::target, false, 1.0, "target flag"}},
         kBodyTags,
         "Massive/Planet",
         nullptr,
         "Editor/ItemsIndicators/Planet",
         true,
         true,
         "",
         "",
         "",
         false},
        {K::BH,
         "BH",
         "black hole",
         "BlackHole",
         {mass_key(true, nullptr),
          {"anti_matter", KeyType::FLAG, 0, 0, nullptr, &ItemRecord::anti_matter, true, 0.0}},
         kBodyTags,
         "Massive/BlackHole",
         nullptr,
         "Editor/ItemsIndicators/BlackHoleIndic",
         true,
         true,
         "BH1",
         "Assets/Imgs/Massive/black_hole.png",
         "",
         true,
         "Black hole"},
        {K::OB,
         "OB",
         "orbiting system",
         "OrbitingSystem",
         {{"system_type", KeyType::STRUCTURE}, {"children", KeyType::STRUCTURE}},
         {},
         "Massive/BinaryMassivesSystem",
         "Massive/TriMassivesSystem",
         "Editor/ItemsIndicators/OrbitingSystem",
         false,
         false,
         "OB",
         "Assets/Imgs/Editor/orbiting_system.png",
         "1",
         true,
         nullptr,
         true},
        {K::SGE,
         "SGE",
         "star gate entry",
         "StarGateEntry",
         {{"exit_path", KeyType::PATH}},
         {"deadly", "target", "stargate_one_way"},
         "StarGate/StarGateEntry",
         nullptr,
         "Editor/ItemsIndicators/StarGateEntry",
         false,
         true,
         "StarGateEntry",
         "Assets/Imgs/Editor/tool_gate_entry.png",
         "2",
         true,
         "Gate entry"},
        {K::SGEX1,
         "SGEX1",
         "star gate exit",
         "StarGateExit",
         {spin_key("spin")},
         {},
         "StarGate/StarGateExit",
         nullptr,
         "Editor/ItemsIndicators/StargateExit-1",
         false,
         true,
         "StarGateExit1",
         "Assets/Imgs/Editor/tool_gate_exit.png",
         "2",
         true,
         "Gate exit"},
        {K::SGEX2,
         "SGEX2",
         "redirecting star gate exit",
         "StarGateExit2",
         {spin_key(nullptr)},
         {},
         "StarGate/StarGateExit2",
         nullptr,
         "Editor/ItemsIndicators/StargateExit-2",
         false,
         true,
         "StarGateExit2",
         "Assets/Imgs/Editor/tool_gate_exit2.png",
         "2",
         true,
         "Spinning exit"},
        {K::STAR,
         "STAR",
         "collectable star",
         "CollectableStar",
         {},
         {},
         "Collectables/CollectableStar",
         nullptr,
         "",
         false,
         true},
        {K::POWER,
         "POWER",
         "power collectable",
         "Power",
         {{"force", KeyType::REAL, 0.0, R::MAX_POWER_FORCE, &ItemRecord::force}},
         {},
         "Collectables/Power",
         nullptr,
         "",
         false,
         true},
    };
}

}  // namespace

const std::vector<ItemKinds::Kind>& ItemKinds::all() {
    // Built on first use and never changed afterwards, so the pointers and references that find,
    // of and where hand out stay valid while the program runs.
    static const std::vector<Kind> table = make_table();
    return table;
}

const ItemKinds::Kind* ItemKinds::find(int number) {
    const auto& table = all();
    // Takes a plain number that may not name a kind: with nine rows, 0 to 8 give an entry, while
    // -1 and 9 give nullptr.
    if (number < 0 || number >= static_cast<int>(table.size())) {
        return nullptr;
    }
    return &table[static_cast<std::size_t>(number)];
}

// Unlike find, this throws std::out_of_range for a number without a row, because at() checks the
// index.
const ItemKinds::Kind& ItemKinds::of(LevelItemKind kind) {
    // Every enumerator has its row: the table is indexed by the kind's number.
    return all().at(static_cast<std::size_t>(kind));
}

const std::vector<std::string>& ItemKinds::common_keys() {
    static const std::vector<std::string> keys = {
        "item_type", "x", "y", "rotation", "name", "tags", "start_rotation"};
    return keys;
}

std::vector<std::string> ItemKinds::orbit_keys(int system_type, int orbiter) {
    // `orbiter` counts from 0 but the keys count from 1: type 3 with orbiter 1 gives "b2",
    // "velocity_multiplier2" and "revolving_direction2". For type 2 the orbiter is ignored.
    const std::string suffix = system_type == 2 ? "" : std::to_string(orbiter + 1);
    return {"b" + suffix, "velocity_multiplier" + suffix, "revolving_direction" + suffix};
}

std::string ItemKinds::describe_keys(const Kind& kind) {
    std::string out;
    for (const Key& key : kind.keys) {
        out += (out.empty() ? "" : ", ") + std::string(key.name);
    }
    // The orbit keys depend on each system's type and so are not in the table. An OB reads
    // "system_type, children and the orbit keys of its system_type".
    if (kind.kind == LevelItemKind::OB) {
        out += " and the orbit keys of its system_type";
    }
    return out.empty() ? "no extra keys" : out;
}

std::vector<std::string> ItemKinds::all_tags() {
    std::vector<std::string> tags;
    for (const Kind& k : all()) {
        for (const std::string& tag : k.tags) {
            // A linear search keeps the order of first appearance, which a sorted set would lose:
            // deadly, massive, target, stargate_one_way.
            if (std::find(tags.begin(), tags.end(), tag) == tags.end()) {
                tags.push_back(tag);
            }
        }
    }
    return tags;
}

// Names only the first loss found: tags, then start rotation, then the kind's keys in table order.
const char* ItemKinds::dropped_by_editor(const ItemRecord& item) {
    if (!item.tags.empty()) {
        return "tags";
    }
    if (item.start_rotation) {
        return "start rotation";
    }
    for (const Key& key : of(item.item_type).keys) {
        // This also skips the PATH and STRUCTURE keys, which have neither a `real` nor a `flag`
        // member, so the test below never follows a null member pointer.
        if (key.editor_drops == nullptr) {
            continue;
        }
        // A number counts as given whenever it is present, even at its default, so a planet with
        // mass 100 reports "mass". A flag has no absent state and is compared with its default: a
        // planet's target defaults to true, so only false is reported.
        const bool given = key.real != nullptr ? (item.*key.real).has_value()
                                               : (item.*key.flag) != (key.default_value != 0.0);
        if (given) {
            return key.editor_drops;
        }
    }
    return nullptr;
}

const char* ItemKinds::template_for(const ItemRecord& item) {
    const Kind& k = of(item.item_type);
    // Type 2 is the binary system; any other type gets the triple template. The kind must be
    // tested too, since `triple_template` is nullptr in the other rows.
    if (item.item_type == LevelItemKind::OB && item.system_type != 2) {
        return k.triple_template;
    }
    return k.body_template;
}

std::string ItemKinds::join_or(const std::vector<std::string>& words) {
    std::string out;
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (i > 0) {
            // Only the last word is joined with "or": three labels give "a planet, a black hole or
            // an orbiting system".
            out += i + 1 == words.size() ? " or " : ", ";
        }
        // front() needs a non-empty word, so every label in the table must have text.
        const bool vowel = std::string_view("aeiou").find(words[i].front()) != std::string::npos;
        out += (vowel ? "an " : "a ") + words[i];
    }
    return out;
}

}  // namespace kv
