#include "game/Save/SavedStateCheck.h"

#include <cstdint>
#include <functional>
#include <limits>

namespace kv {

namespace {

using Verdict = SavedStateCheck::Verdict;

// Whole values beyond this lose precision as reals.
constexpr std::int64_t MAX_WHOLE = std::int64_t{1} << 53;

bool is_level_progress(const Json& v) {
    return v.is_object() && json_whole(v, "stars_number", 1, 3).has_value();
}

constexpr const char* OWNED_ITEM_TEXTS[] = {"name", "thumb", "file"};

/// An owned item keeps its uses; a text field it lacks, or holds with the wrong type,
/// comes from the catalog entry `known` (when there is one). False drops the item.
bool repair_owned_item(Json& item, const Json* known, bool& replaced_a_value) {
    if (!item.is_object() || !json_whole(item, "qte", 0, MAX_WHOLE)) {
        return false;
    }
    for (const char* field : OWNED_ITEM_TEXTS) {
        if (json_string(item, field)) {
            continue;
        }
        if (!known || !json_string(*known, field)) {
            return false;
        }
        replaced_a_value |= item.contains(field);
        item[field] = (*known)[field];
    }
    return true;
}

// Entries that fail are dropped in one pass: erasing them one by one would move every
// later entry each time, which a long list in a save file turns into minutes.

/// Drops the members of an object that fail `keep(key, value)`.
Verdict keep_members(Json& object, const std::function<bool(const std::string&, Json&)>& keep) {
    Json kept = Json::object();
    auto& into = kept.get_ref<Json::object_t&>();
    for (auto& [key, value] : object.get_ref<Json::object_t&>()) {
        if (keep(key, value)) {
            into.emplace_back(key, std::move(value));
        }
    }
    const bool dropped = into.size() != object.size();
    object = std::move(kept);
    return dropped ? Verdict::Trimmed : Verdict::Kept;
}

/// Drops the elements of an array that fail `keep`.
Verdict keep_elements(Json& array, const std::function<bool(Json&)>& keep) {
    auto& entries = array.get_ref<Json::array_t&>();
    std::size_t next = 0;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (keep(entries[i])) {
            if (next != i) {
                entries[next] = std::move(entries[i]);
            }
            ++next;
        }
    }
    const bool dropped = next != entries.size();
    entries.resize(next);
    return dropped ? Verdict::Trimmed : Verdict::Kept;
}

Verdict check_accomplished(Json& value) {
    bool trimmed = false;
    Verdict v = keep_members(value, [&trimmed](const std::string&, Json& group) {
        if (!group.is_object()) {
            return false;
        }
        trimmed |= keep_members(group, [](const std::string&, Json& progress) {
                       return is_level_progress(progress);
                   }) == Verdict::Trimmed;
        // A group with no won level has no entry.
        return !group.empty();
    });
    return trimmed ? Verdict::Trimmed : v;
}

}  // namespace

bool SavedStateCheck::is_index_key(const std::string& key, int limit) {
    if (key.empty() || key.size() > 9 || (key.size() > 1 && key[0] == '0')) {
        return false;
    }
    int n = 0;
    for (char c : key) {
        if (c < '0' || c > '9') {
            return false;
        }
        n = n * 10 + (c - '0');
    }
    return n < limit;
}

SavedStateCheck::Verdict SavedStateCheck::check(const std::string& key, Json& value,
                                                const Json* super_items_catalog) {
    if (key == "__v__") {
        return Verdict::Kept;  // reset after every read
    }
    if (key == "sounds" || key == "vibration") {
        return value.is_boolean() ? Verdict::Kept : Verdict::Rejected;
    }
    if (key == "active_level" || key == "active_levels_group" || key == "spaceship_in_use" ||
        key == "last_edited_level_id") {
        return value.is_string() ? Verdict::Kept : Verdict::Rejected;
    }
    if (key == "balance" || key == "last_time_rate_us_popup_shown") {
        return value.is_number() ? Verdict::Kept : Verdict::Rejected;
    }
    if (key == "unlocked_groups" || key == "owned_spaceships" || key == "seen_intros") {
        if (!value.is_array()) {
            return Verdict::Rejected;
        }
        return keep_elements(value, [](Json& v) { return v.is_string(); });
    }
    if (key == "accomplished_levels") {
        return value.is_object() ? check_accomplished(value) : Verdict::Rejected;
    }
    if (key == "super_items") {
        if (!value.is_object()) {
            return Verdict::Rejected;
        }
        bool replaced = false;
        const Verdict v = keep_members(value, [&](const std::string& item_key, Json& item) {
            const Json* known = nullptr;
            if (super_items_catalog && super_items_catalog->is_object()) {
                auto found = super_items_catalog->find(item_key);
                known = found == super_items_catalog->end() ? nullptr : &*found;
            }
            return repair_owned_item(item, known, replaced);
        });
        return replaced ? Verdict::Trimmed : v;
    }
    if (key == "created_levels") {
        if (!value.is_object()) {
            return Verdict::Rejected;
        }
        // The key is the level's identity: an "id" that says otherwise (or none) would
        // send the editor's saves elsewhere and leave the level's list row dead.
        for (auto it = value.begin(); it != value.end(); ++it) {
            if (it.value().is_object()) {
                const auto id = it.value().find("id");
                if (id == it.value().end() || !id->is_string() || *id != it.key()) {
                    it.value()["id"] = it.key();
                }
            }
        }
        return keep_members(value, [](const std::string&, Json& v) { return v.is_object(); });
    }
    return Verdict::Kept;
}

}  // namespace kv
