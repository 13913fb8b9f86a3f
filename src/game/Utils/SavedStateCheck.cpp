/*
 * Checks one saved value against the rule for its key. Scalars of the wrong type are rejected
 * whole, while containers of the right type are repaired in place by erasing bad entries, which
 * gives Trimmed. A caller must therefore expect the value it passes in to change. Keys without a
 * rule are kept as they are.
 */
#include "Utils/SavedStateCheck.h"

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

bool is_owned_item(const Json& v) {
    // A quantity of 0 is accepted, but a missing or negative one fails the entry.
    return v.is_object() && json_string(v, "name") && json_string(v, "thumb") &&
           json_string(v, "file") && json_whole(v, "qte", 0, MAX_WHOLE);
}

/// Drops the entries of an object or array that fail `keep`.
Verdict keep_entries(Json& container, const std::function<bool(Json&)>& keep) {
    // The container must already be known to be an object or an array. In both loops erase returns
    // the iterator after the removed entry, so the loop advances by itself only when an entry is
    // kept; otherwise it would skip one.
    bool dropped = false;
    if (container.is_object()) {
        for (auto it = container.begin(); it != container.end();) {
            if (keep(it.value())) {
                ++it;
            } else {
                it = container.erase(it);
                dropped = true;
            }
        }
    } else {
        for (auto it = container.begin(); it != container.end();) {
            if (keep(*it)) {
                ++it;
            } else {
                it = container.erase(it);
                dropped = true;
            }
        }
    }
    return dropped ? Verdict::Trimmed : Verdict::Kept;
}

// Cleans the levels inside a group before judging the group itself. The outer verdict only knows
// about dropped groups, so inner losses are carried in trimmed: a group with one good and one bad
// level stays, yet the result must be Trimmed.
Verdict check_accomplished(Json& value) {
    bool trimmed = false;
    Verdict v = keep_entries(value, [&trimmed](Json& group) {
        if (!group.is_object()) {
            return false;
        }
        trimmed |= keep_entries(group, is_level_progress) == Verdict::Trimmed;
        // A group with no won level has no entry.
        return !group.empty();
    });
    return trimmed ? Verdict::Trimmed : v;
}

}  // namespace

// Accepts only the plain decimal spelling of an index, so that one index has one key: "0" and "12"
// pass, "07" and "-1" do not. Nine digits at most keep n at or below 999,999,999, which fits a
// 32-bit int. The limit itself is excluded.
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

SavedStateCheck::Verdict SavedStateCheck::check(const std::string& key, Json& value) {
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
    if (key == "unlocked_groups" || key == "owned_spaceships") {
        if (!value.is_array()) {
            return Verdict::Rejected;
        }
        return keep_entries(value, [](Json& v) { return v.is_string(); });
    }
    if (key == "accomplished_levels") {
        return value.is_object() ? check_accomplished(value) : Verdict::Rejected;
    }
    if (key == "super_items") {
        return value.is_object() ? keep_entries(value, is_owned_item) : Verdict::Rejected;
    }
    if (key == "created_levels") {
        return value.is_object() ? keep_entries(value, [](Json& v) { return v.is_object(); })
                                 : Verdict::Rejected;
    }
    return Verdict::Kept;
}

}  // namespace kv
