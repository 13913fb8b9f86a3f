/*
 * Keeps the player's whole record as one JSON object that starts as built-in defaults and has a
 * save file merged over it. Loading parses the text, checks it key by key, repairs references to
 * unknown levels or spacecraft, trims what could not be written back, and then copies unlocked
 * groups into the level catalog. Getters treat the record as possibly malformed and fall back to a
 * default, while setters change it in memory until a save writes it out as a single text. Prices,
 * level counts and lock flags live in catalogs built at construction and are not part of the
 * record. The save file must be read after construction and before the record is used, or the
 * defaults are what the game sees.
 */
#include "game/Save/GameState.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>

#include "BuildSettings.h"
#include "engine/core/Log.h"
#include "engine/io/UserDataDir.h"
#include "engine/platform/Platform.h"
#include "game/Save/SavedStateCheck.h"

namespace kv {

namespace {

// Written into the defaults and put back after a merge, so a rewritten save carries this number
// whatever the file said.
constexpr int LAYOUT_VERSION = 1;
// A repeated key keeps its last value: the save must stay readable, whoever edited it.
constexpr JsonLimits SAVE_LIMITS{SaveFile::MAX_PLAIN_BYTES, 32, true};

// Groups are keyed "0", "1", "2", and stepping to the next group relies on these keys being
// consecutive numbers. The `locked` flags are only starting values: they are cleared in memory,
// and the record's "unlocked_groups" is what carries an unlock to the next run.
Json make_levels_groups() {
    Json groups = Json::object();
    auto add = [&groups](const char* key, const char* name, bool locked, int stars, int prize) {
        groups[key] = {{"name", name},
                       {"locked", locked},
                       {"LEVELS_NBR", 25},
                       {"required_stars", stars},
                       {"unlock_prize", prize}};
    };
    add("0", "Milky Way", false, 0, 0);
    add("1", "Andromada", true, 55, 500);
    add("2", "Antennae", true, 120, 1000);
    return groups;
}

// `associated_levels_group` holds a key of the level groups above, so the two catalogs must be
// changed together.
Json make_spaceships() {
    Json ships = Json::object();
    auto add = [&ships](const char* key, const char* name, int price, const char* group) {
        ships[key] = {{"name", name}, {"price", price}, {"associated_levels_group", group}};
    };
    add("1", "Space Bell", 500, "0");
    add("2", "Space shuttle", 700, "1");
    add("3", "VentureStar", 1500, "1");
    add("4", "Stars Hopper", 3000, "2");
    add("5", "VentureSpace", 6000, "2");
    return ships;
}

// `qte` is the number of uses that one grant adds, and `price` buys that whole grant: 500 for
// three uses of "bulb", 500 for one of "freez".
Json make_super_items() {
    Json items = Json::object();
    items["bulb"] = {
        {"name", "Hint"}, {"price", 500}, {"thumb", "bulb-thumb"}, {"file", "bulb"}, {"qte", 3}};
    items["freez"] = {
        {"name", "Freez"}, {"price", 500}, {"thumb", "freez-thumb"}, {"file", "freez"}, {"qte", 1}};
    return items;
}

/// A catalog entry without its price: what the player owns.
Json owned_copy(const Json& catalog_entry) {
    // Works on a copy, so erasing the price leaves the catalog entry as it was.
    Json item = catalog_entry;
    item.erase("price");
    return item;
}

// Besides giving the starting values, the keys set here are the list of known keys that
// fit_for_rewrite checks against. The player starts with spacecraft "1" without paying for it and
// with one grant of "bulb", which is three uses.
Json make_defaults(const Json& super_items) {
    Json s = Json::object();
    s["__v__"] = LAYOUT_VERSION;
    s["sounds"] = true;
    s["vibration"] = true;
    s["active_level"] = "0";
    s["active_levels_group"] = "0";
    s["accomplished_levels"] = Json::object();
    s["unlocked_groups"] = Json::array();
    s["balance"] = 0;
    s["spaceship_in_use"] = "1";
    s["owned_spaceships"] = Json::array({"1"});
    s["super_items"] = {{"bulb", owned_copy(super_items["bulb"])}};
    s["last_time_rate_us_popup_shown"] = 0;
    s["last_edited_level_id"] = "";
    s["created_levels"] = Json::object();
    return s;
}

/// Lines joined without separators, as the file is read line by line.
std::string join_lines(std::string text) {
    // Both characters go, so a file with Windows line ends gives the same text as one with Unix
    // line ends. A line break inside a quoted string is removed as well, which lets a string split
    // over two lines still parse.
    std::erase_if(text, [](char c) { return c == '\n' || c == '\r'; });
    return text;
}

// The device id comes from the callback in the options when one is set, otherwise from the
// platform. In the other modes the id is not asked for at all.
std::string password_for(const SaveOptions& options) {
    if (options.mode != SaveFileMode::Encrypted) {
        return {};
    }
    std::string id = options.device_id ? options.device_id() : Platform::current().get_unique_id();
    if (id.empty()) {
        log_error("no device id for the encrypted save file");
    }
    return id + kv::build::RANDOM_PASS;
}

// Empty or null options select the real environment: the user data directory and the local file
// system. The cipher stays null unless the mode is Encrypted.
SaveFile make_save_file(const SaveOptions& options) {
    std::string dir = options.data_dir.empty() ? UserDataDir::path() : options.data_dir;
    FileSystem& fs = options.file_system ? *options.file_system : FileSystem::local();
    std::unique_ptr<EncryptedFile> cipher;
    if (options.mode == SaveFileMode::Encrypted) {
        cipher =
            std::make_unique<EncryptedFile>(password_for(options), options.kdf, options.kdf_cap);
    }
    return SaveFile(join_path(dir, GameState::FILE_NAME), options.mode, fs, std::move(cipher));
}

// The type check comes first because a loaded value may be of any kind. The result points into
// `object`, so it lives no longer than that entry does.
const Json* find_in(const Json& object, const std::string& key) {
    if (!object.is_object()) {
        return nullptr;
    }
    auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

Json* find_in(Json& object, const std::string& key) {
    if (!object.is_object()) {
        return nullptr;
    }
    auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

// A value that is not an array counts as holding nothing, and entries match only as strings: the
// number 1 does not match the key "1".
bool array_has(const Json& array, const std::string& key) {
    return array.is_array() && std::find(array.begin(), array.end(), Json(key)) != array.end();
}

std::string string_or(const Json& v, const std::string& fallback) {
    return v.is_string() ? v.get<std::string>() : fallback;
}

}  // namespace

// Members are initialised in the order the class declares them, and two steps depend on it:
// `state_` reads `super_items_`, and the save file is made from `options` before `saves_refused`
// is moved out of it. Nothing is loaded here.
GameState::GameState(SaveOptions options)
    : levels_groups_(make_levels_groups()),
      spaceships_(make_spaceships()),
      super_items_(make_super_items()),
      state_(make_defaults(super_items_)),
      save_file_(make_save_file(options)),
      saves_refused_(std::move(options.saves_refused)) {}

// A const lookup cannot insert, so a missing key gives a shared null value. The non-const overload
// adds the key with null instead. Callers therefore have to check the type of what they get.
const Json& GameState::at(const char* key) const {
    static const Json null_value;
    const Json* v = find_in(state_, key);
    return v ? *v : null_value;
}

Json& GameState::get_daily() {
    // The lookup adds the key when it is missing, which can move the record's other top-level
    // values. Don't hold a reference to one of them across this call.
    Json& daily = state_["daily"];
    if (!daily.is_object()) {
        daily = Json::object();
    }
    return daily;
}

const Json* GameState::find_daily() const {
    const Json* daily = find_in(state_, "daily");
    return daily && daily->is_object() ? daily : nullptr;
}

// --- persistence ----------------------------------------------------------

bool GameState::read_game_state() {
    std::string text;
    // A missing file is an ordinary first run and leaves nothing to keep. An unreadable one is
    // marked to be set aside, so that the next save doesn't overwrite it.
    switch (save_file_.load(text)) {
        case SaveFile::LoadStatus::Missing:
            return false;
        case SaveFile::LoadStatus::Unreadable:
            save_file_.set_aside_before_next_store();
            return false;
        case SaveFile::LoadStatus::Loaded:
            break;
    }
    JsonError error;
    std::vector<std::string> repeated;
    auto stored = parse_json(join_lines(std::move(text)), SAVE_LIMITS, error, &repeated);
    for (const std::string& place : repeated) {
        log_warn("{}: the key {} is written twice; the last value is used", save_file_.path(),
                 place);
    }
    // An empty object is refused too, as it would merge nothing and pass for a loaded save. In
    // that case the parser reported no error, hence the two different log messages.
    if (!stored || !stored->is_object() || stored->empty()) {
        log_warn("{} holds no saved state ({}); starting from the defaults", save_file_.path(),
                 stored ? "not a non-empty object" : json_error_text(error));
        save_file_.set_aside_before_next_store();
        return false;
    }
    merge(std::move(*stored));
    return true;
}

// Replaces values key by key at the top level only. A key that the file lacks keeps its default,
// but a stored object replaces the default one whole: a saved "super_items" without "bulb" leaves
// the player without the default hints.
void GameState::merge(Json stored) {
    convert_numbers_to_reals(stored);
    // Copied before the loop, because a "__v__" in the file would replace it there. It is put back
    // once the loop is done.
    const Json version = at("__v__");
    bool lost_something = false;
    for (auto& [key, value] : stored.items()) {
        switch (SavedStateCheck::check(key, value, &super_items_)) {
            case SavedStateCheck::Verdict::Rejected:
                log_warn("saved \"{}\" has the wrong type; its default is used", key);
                lost_something = true;
                // `continue` belongs to the for loop and skips the assignment below, so the
                // default stays. The `break` in the other cases only leaves the switch, and the
                // value is stored.
                continue;
            case SavedStateCheck::Verdict::Trimmed:
                log_warn("saved \"{}\" had malformed entries; they were dropped", key);
                lost_something = true;
                break;
            case SavedStateCheck::Verdict::Kept:
                break;
        }
        state_[key] = std::move(value);
    }
    state_["__v__"] = version;
    // The active level names a template, so it must be one the catalog knows.
    std::string group = string_or(at("active_levels_group"), "");
    // Checked after the loop, since the level is valid only in relation to its group and the two
    // keys may come in either order. Both are reset together: a known level of an unknown group
    // would otherwise end up in a group it wasn't saved for.
    if (!is_levels_group_exists(group) ||
        !SavedStateCheck::is_index_key(string_or(at("active_level"), ""), levels_count(group))) {
        log_warn("saved active level is not a known level; level 0 of group 0 is active");
        state_["active_levels_group"] = "0";
        state_["active_level"] = "0";
        lost_something = true;
    }
    if (!get_spaceship(string_or(at("spaceship_in_use"), ""))) {
        log_warn("saved spacecraft in use is unknown; spacecraft 1 is used");
        state_["spaceship_in_use"] = "1";
        lost_something = true;
    }
    lost_something |= fit_for_rewrite();
    if (lost_something) {
        // Some of what the file held is no longer in the record, so the original is kept before
        // the next save replaces it.
        save_file_.set_aside_before_next_store();
    }
    // Has to come last, because the size fitting above may have put the defaults back, and their
    // list of unlocked groups is empty.
    apply_unlocked_groups();
}

// Works in three stages, each one harsher: unknown keys, then created levels, then the whole
// record. A record within the limits passes through unchanged and gives false.
bool GameState::fit_for_rewrite() {
    bool dropped = false;
    const Json defaults = make_defaults(super_items_);
    std::size_t unknown = 0;
    for (const auto& [key, value] : state_.items()) {
        if (!defaults.contains(key)) {
            // Counts the bare key and the text of its value, without quotes, colon or comma, so
            // the total is slightly below what the file spends on them.
            unknown += key.size() + to_json_text(value).size();
        }
    }
    // Unknown keys stay or go together. A total of exactly 65536 bytes is still kept.
    if (unknown > MAX_UNKNOWN_BYTES) {
        log_warn("the save holds {} bytes under keys the game does not know; they are dropped",
                 unknown);
        // The known values are moved into a new object, which avoids erasing from the record while
        // iterating over it.
        Json known = Json::object();
        for (auto& [key, value] : state_.items()) {
            if (defaults.contains(key)) {
                known[key] = std::move(value);
            }
        }
        state_ = std::move(known);
        dropped = true;
    }
    // Sizes are taken once and subtracted: dumping the record again for every level dropped
    // would be quadratic.
    std::size_t size = to_json_text(state_).size() + 1;
    // Taken only now, as replacing `state_` above would have left an earlier reference dangling.
    Json& levels = at("created_levels");
    while (size > SaveFile::MAX_WRITE_BYTES && levels.is_object() && !levels.empty()) {
        auto last = std::prev(levels.end());
        log_warn("the save is too large to be written back; the created level \"{}\" is dropped",
                 json_string(*last, "name").value_or(last.key()));
        // Subtracts the quoted key, two bytes for its colon and comma, and the level's text. A key
        // abc with a 100-byte level gives 5 + 2 + 100 = 107. The minimum keeps the unsigned size
        // from wrapping below zero.
        size -=
            std::min(size, to_json_text(Json(last.key())).size() + 2 + to_json_text(*last).size());
        levels.erase(last);
        dropped = true;
    }
    if (size > SaveFile::MAX_WRITE_BYTES) {
        // What is left is the game's own keys, swollen by hand: none of them can be trusted.
        log_warn("the save is too large to be written back; starting from the defaults");
        state_ = defaults;
        dropped = true;
    }
    return dropped;
}

// Only clears flags and doesn't lock a group again, so reading a second save in the same run
// leaves earlier unlocks in the catalog. Entries that are not strings or name no known group are
// passed over.
void GameState::apply_unlocked_groups() {
    for (const auto& key : at("unlocked_groups")) {
        if (key.is_string()) {
            auto it = levels_groups_.find(key.get<std::string>());
            if (it != levels_groups_.end()) {
                (*it)["locked"] = false;
            }
        }
    }
}

bool GameState::save_game_state() {
    if (!saves_refused_.empty()) {
        // The exchange sets the flag and gives its old value, so the reason is logged at the first
        // refused save and later ones are silent.
        if (!std::exchange(refusal_logged_, true)) {
            log_warn("nothing is saved in this run: {}", saves_refused_);
        }
        return false;
    }
    // The newline is the one extra byte that the size calculations in this class add to the length
    // of the text.
    return save_file_.store(to_json_text(state_) + "\n");
}

// --- settings ---------------------------------------------------------------

bool GameState::get_sounds() const {
    return at("sounds").is_boolean() ? at("sounds").get<bool>() : true;
}
void GameState::set_sounds(bool sounds) {
    at("sounds") = sounds;
}
bool GameState::get_vibration() const {
    return at("vibration").is_boolean() ? at("vibration").get<bool>() : true;
}
void GameState::set_vibration(bool vibration) {
    at("vibration") = vibration;
}

// --- active level and groups --------------------------------------------------

int GameState::levels_count(const std::string& group_key) const {
    const Json* group = get_levels_group(group_key);
    return group ? static_cast<int>(json_whole(*group, "LEVELS_NBR", 0, 1000).value_or(0)) : 0;
}

std::string GameState::get_active_level() const {
    return string_or(at("active_level"), "0");
}

bool GameState::set_active_level(const std::string& level_name) {
    // The name is checked against the group active at this moment, so when both change, the group
    // has to be set first.
    if (!SavedStateCheck::is_index_key(level_name, levels_count(get_active_levels_group_key()))) {
        log_warn("set_active_level: \"{}\" is not a level of the active group", level_name);
        return false;
    }
    at("active_level") = level_name;
    return true;
}

std::string GameState::get_active_level_path() const {
    return "Levels/" + get_active_levels_group_key() + "/" + get_active_level();
}

bool GameState::increment_current_level() {
    // The text converts to a number because merge and set_active_level check the key before it is
    // stored, and the default is "0".
    int level = std::stoi(get_active_level());
    // Keys start at 0, so a group of 25 levels ends at "24": from "23" the step is taken, from
    // "24" it is refused.
    if (level >= levels_count(get_active_levels_group_key()) - 1) {
        return false;
    }
    at("active_level") = std::to_string(level + 1);
    return true;
}

const Json* GameState::get_levels_group(const std::string& key) const {
    return find_in(levels_groups_, key);
}

const Json& GameState::get_active_levels_group() const {
    const Json* group = get_levels_group(get_active_levels_group_key());
    return group ? *group : levels_groups_.front();
}

// Falls back to "0" for a key that the catalog lacks, so the callers get a group that exists
// without checking for themselves.
std::string GameState::get_active_levels_group_key() const {
    std::string key = string_or(at("active_levels_group"), "0");
    return is_levels_group_exists(key) ? key : "0";
}

bool GameState::set_active_levels_group(const std::string& levels_group) {
    if (!is_levels_group_exists(levels_group)) {
        log_warn("set_active_levels_group: no group \"{}\"", levels_group);
        return false;
    }
    at("active_levels_group") = levels_group;
    return true;
}

bool GameState::increment_current_levels_group() {
    std::string next = std::to_string(std::stoi(get_active_levels_group_key()) + 1);
    const Json* group = get_levels_group(next);
    // A group without a readable `locked` flag counts as locked. From group "2" the next key is
    // "3", which the catalog lacks, so the step is refused as well.
    if (!group || json_bool(*group, "locked").value_or(true)) {
        return false;
    }
    at("active_levels_group") = next;
    return true;
}

// Two places are updated for two purposes: the list in the record goes into the next save, and the
// catalog flag makes the unlock count at once in this run.
void GameState::unlock_levels_group(const std::string& key) {
    at("unlocked_groups").push_back(key);
    if (Json* group = find_in(levels_groups_, key)) {
        (*group)["locked"] = false;
    }
}

bool GameState::is_levels_group_exists(const std::string& key) const {
    return get_levels_group(key) != nullptr;
}

Json& GameState::get_unlocked_levels_group() {
    return at("unlocked_groups");
}

// --- progress ---------------------------------------------------------------------

Json& GameState::get_accomplished_levels() {
    return at("accomplished_levels");
}

// Looks up without creating, so asking about a level that was not won leaves no empty entry
// behind.
Json* GameState::get_level_progress(const std::string& levels_group,
                                    const std::string& level_name) {
    Json* group = find_in(at("accomplished_levels"), levels_group);
    return group ? find_in(*group, level_name) : nullptr;
}

// Builds the missing objects on the way down. With 2 stars stored, a win with 3 replaces them and
// a win with 1 changes nothing. Adding a group or a level can invalidate pointers to its siblings.
void GameState::set_level_progress(const std::string& levels_group, const std::string& level_name,
                                   int stars_number) {
    Json& accomplished = at("accomplished_levels");
    if (!accomplished.is_object()) {
        accomplished = Json::object();
    }
    Json& group = accomplished[levels_group];
    if (!group.is_object()) {
        group = Json::object();
    }
    Json& progress = group[level_name];
    // Read before a malformed entry is replaced by an empty object; with no number stored, even a
    // rating of 0 is written.
    auto stored = json_number(progress, "stars_number");
    if (!progress.is_object()) {
        progress = Json::object();
    }
    // Only the rating is replaced: the level's other records (its picked-up stars) stay.
    if (!stored || *stored < stars_number) {
        progress["stars_number"] = stars_number;
    }
}

int GameState::get_level_collected_stars(const std::string& levels_group,
                                         const std::string& level_name) const {
    const Json* group = find_in(at("accomplished_levels"), levels_group);
    const Json* progress = group ? find_in(*group, level_name) : nullptr;
    return progress ? static_cast<int>(
                          json_whole(*progress, "collected_stars", 0, MAX_STAR_ITEMS).value_or(0))
                    : 0;
}

int GameState::set_level_collected_stars(const std::string& levels_group,
                                         const std::string& level_name, int collected) {
    Json* progress = get_level_progress(levels_group, level_name);
    const int best = get_level_collected_stars(levels_group, level_name);
    // A count above the limit is refused outright, not cut down to it. With a best of 3, a count
    // of 5 is stored and gives 2, while a count of 3 gives 0.
    if (!progress || !progress->is_object() || collected <= best || collected > MAX_STAR_ITEMS) {
        return 0;
    }
    (*progress)["collected_stars"] = collected;
    return collected - best;
}

// Writes to whichever level is active at the call, so a win must be recorded before stepping to
// the next level.
void GameState::set_active_level_progress(int stars_number) {
    set_level_progress(get_active_levels_group_key(), get_active_level(), stars_number);
}

Json* GameState::get_active_level_progress() {
    return get_level_progress(get_active_levels_group_key(), get_active_level());
}

int GameState::get_level_stars(const std::string& levels_group,
                               const std::string& level_name) const {
    const Json* group = find_in(at("accomplished_levels"), levels_group);
    const Json* progress = group ? find_in(*group, level_name) : nullptr;
    return progress ? static_cast<int>(json_number(*progress, "stars_number").value_or(0)) : 0;
}

int GameState::get_total_stars_number() const {
    double total = 0;
    for (const auto& group : at("accomplished_levels")) {
        if (!group.is_object()) {
            continue;
        }
        for (const auto& progress : group) {
            // Summed as reals, since that is what stored numbers become on loading. A level
            // without a readable rating adds 0.
            total += json_number(progress, "stars_number").value_or(0);
        }
    }
    return static_cast<int>(total);
}

// --- intro cards -------------------------------------------------------------------

bool GameState::is_intro_seen(const std::string& key) const {
    // The defaults have no "seen_intros", so before the first card is marked this looks in a null
    // value and gives false.
    return array_has(at("seen_intros"), key);
}

void GameState::mark_intro_seen(const std::string& key) {
    // Creates the list at the first mark. As a new top-level key, it can move the record's other
    // values.
    Json& seen = state_["seen_intros"];
    if (!seen.is_array()) {
        seen = Json::array();
    }
    if (!array_has(seen, key)) {
        seen.push_back(key);
    }
}

// --- coins ---------------------------------------------------------------------------

double GameState::get_balance() const {
    return at("balance").is_number() ? at("balance").get<double>() : 0.0;
}

void GameState::add_to_balance(double amount) {
    // A NaN or an infinity would spoil each later sum, and JSON has no way to write either.
    // Negative amounts pass, with no lower bound on the balance.
    if (!std::isfinite(amount)) {
        log_warn("add_to_balance: ignoring a non-finite amount");
        return;
    }
    at("balance") = get_balance() + amount;
    // Emitted after the new value is stored, so a listener that calls get_balance sees the same
    // number it was given.
    balance_changed.emit(get_balance());
}

// --- spacecraft ----------------------------------------------------------------------

const Json* GameState::get_spaceship(const std::string& key) const {
    return find_in(spaceships_, key);
}

Json& GameState::get_owned_spaceships() {
    return at("owned_spaceships");
}

bool GameState::does_he_owns_spaceship(const std::string& key) const {
    return array_has(at("owned_spaceships"), key);
}

const Json& GameState::get_spaceship_in_use() const {
    const Json* ship = get_spaceship(get_spaceship_in_use_key());
    return ship ? *ship : spaceships_.front();
}

std::string GameState::get_spaceship_in_use_key() const {
    return string_or(at("spaceship_in_use"), "1");
}

bool GameState::buy_spaceship(const std::string& key) {
    const Json* ship = get_spaceship(key);
    if (!ship) {
        return false;
    }
    double price = json_number(*ship, "price").value_or(0);
    // A balance equal to the price is enough: 700 coins buy the spacecraft at 700 and leave 0.
    if (get_balance() < price) {
        return false;
    }
    own_spaceship(key);
    at("balance") = get_balance() - price;
    // Saved after both the grant and the payment, so the file holds the two together. Listeners
    // are told only after that.
    save_game_state();
    balance_changed.emit(get_balance());
    return true;
}

void GameState::own_spaceship(const std::string& key) {
    Json& owned = at("owned_spaceships");
    if (!owned.is_array()) {
        owned = Json::array();
    }
    owned.push_back(key);
}

bool GameState::use_spaceship(const std::string& key) {
    // The key names a template, so only catalog spacecraft can be used.
    if (!does_he_owns_spaceship(key) || !get_spaceship(key)) {
        return false;
    }
    // Stored before the signal, so a handler that asks for the spacecraft in use gets the new one.
    at("spaceship_in_use") = key;
    spaceship_in_use_changed.emit(key);
    return true;
}

// --- super items --------------------------------------------------------------------

Json& GameState::get_owned_super_items() {
    return at("super_items");
}

const Json* GameState::get_super_item(const std::string& key) const {
    return find_in(super_items_, key);
}

Json* GameState::get_owned_super_item(const std::string& key) {
    return find_in(at("super_items"), key);
}

bool GameState::buy_super_item(const std::string& key) {
    const Json* item = get_super_item(key);
    if (!item) {
        return false;
    }
    double price = json_number(*item, "price").value_or(0);
    if (get_balance() < price) {
        return false;
    }
    own_super_item(key);
    at("balance") = get_balance() - price;
    balance_changed.emit(get_balance());
    return true;
}

// The catalog's `qte` is the size of a grant. A player with 3 uses of "bulb" has 6 after another
// one, while a first grant of "freez" copies its entry without the price, starting at 1.
void GameState::own_super_item(const std::string& key) {
    const Json* item = get_super_item(key);
    if (!item) {
        return;
    }
    Json& owned = at("super_items");
    if (!owned.is_object()) {
        owned = Json::object();
    }
    Json* have = find_in(owned, key);
    // An owned entry without a numeric `qte` is replaced by a fresh copy instead of being added
    // to. The catalog's own `qte` is read unchecked, so each catalog item must have one.
    if (have && json_number(*have, "qte")) {
        (*have)["qte"] = *json_number(*have, "qte") + *json_number(*item, "qte");
    } else {
        owned[key] = owned_copy(*item);
    }
    save_game_state();
}

bool GameState::use_super_item(const std::string& key) {
    Json* have = get_owned_super_item(key);
    auto qte = have ? json_number(*have, "qte") : std::nullopt;
    // Going from 1 to 0 is the last use that succeeds. The entry then stays in the record with 0,
    // so finding an owned item does not mean that it can be used.
    if (!qte || *qte < 1) {
        return false;
    }
    (*have)["qte"] = *qte - 1;
    save_game_state();
    return true;
}

// --- rate-us stamp ------------------------------------------------------------------------

double GameState::get_last_time_rate_us_popup_shown() const {
    const Json& v = at("last_time_rate_us_popup_shown");
    return v.is_number() ? v.get<double>() : 0.0;
}

void GameState::set_last_time_rate_us_popup_shown(double time) {
    at("last_time_rate_us_popup_shown") = time;
}

// --- editor and created levels ------------------------------------------------------------

void GameState::set_level_in_editor_id(const std::string& level_id) {
    at("last_edited_level_id") = level_id;
}

std::string GameState::get_level_in_editor_id() const {
    return string_or(at("last_edited_level_id"), "");
}

// The checks run in the order id, count, the level's own size, room in the save, and the level is
// stored only after the last one. The first check that fails decides the message.
GameState::LevelStoreResult GameState::save_level(const Json& level) {
    using Status = LevelStoreResult::Status;
    auto refuse = [](Status status, std::string message) {
        // Logged before the message is moved into the result, since it would be empty afterwards.
        log_warn("save_level: {}; not stored", message);
        return LevelStoreResult{status, std::move(message)};
    };
    auto id = json_string(level, "id");
    if (!id || id->empty()) {
        return refuse(Status::NoId, "the level has no id");
    }
    Json& levels = at("created_levels");
    if (!levels.is_object()) {
        levels = Json::object();
    }
    const auto stored = levels.find(*id);
    const bool replaces = stored != levels.end();
    // A level that replaces a stored one skips this limit, so the player can still edit levels
    // when 50 are kept.
    if (!replaces && levels.size() >= MAX_CREATED_LEVELS) {
        return refuse(Status::TooMany, "at most " + std::to_string(MAX_CREATED_LEVELS) +
                                           " levels can be kept; delete one to make room");
    }
    const std::size_t size = to_json_text(level).size();
    if (size > MAX_CREATED_LEVEL_BYTES) {
        return refuse(Status::TooLarge,
                      "the level takes " + std::to_string(size / 1024) + " KB, more than the " +
                          std::to_string(MAX_CREATED_LEVEL_BYTES / 1024) + " KB a level may take");
    }
    if (size > room_for_level(*id)) {
        const std::size_t record = to_json_text(state_).size() + 1;
        // A record already over the limit gives 0 left instead of wrapping around. Whole kilobytes
        // are shown, so 1023 bytes read as 0 KB.
        const std::size_t left =
            SaveFile::MAX_WRITE_BYTES - std::min(record, SaveFile::MAX_WRITE_BYTES);
        return refuse(Status::NoRoom, "the save has " + std::to_string(left / 1024) +
                                          " KB left, too little for this level");
    }
    levels[*id] = level;
    return {};
}

std::size_t GameState::room_for_level(const std::string& id) const {
    const Json& levels = at("created_levels");
    const auto stored = levels.is_object() ? levels.find(id) : levels.end();
    const bool replaces = levels.is_object() && stored != levels.end();
    // Turns the whole record into text at each call, so the cost grows with the save; avoid
    // calling it in a tight loop.
    const std::size_t record = to_json_text(state_).size() + 1;
    const std::size_t freed = replaces ? to_json_text(*stored).size() : 0;
    // A new record also brings its key: "id": plus a comma.
    const std::size_t taken = record - freed + (replaces ? 0 : id.size() + 4);
    const std::size_t in_save =
        SaveFile::MAX_WRITE_BYTES - std::min(taken, SaveFile::MAX_WRITE_BYTES);
    return std::min(MAX_CREATED_LEVEL_BYTES, in_save);
}

std::size_t GameState::created_level_count() const {
    const Json& levels = at("created_levels");
    return levels.is_object() ? levels.size() : 0;
}

// The pointers lead to the stored levels themselves, so an edit made through one is part of the
// next save without calling save_level, and also goes past its size checks.
std::vector<Json*> GameState::get_created_levels() {
    std::vector<Json*> out;
    Json& levels = at("created_levels");
    if (levels.is_object()) {
        for (auto& level : levels) {
            out.push_back(&level);
        }
    }
    return out;
}

void GameState::delete_level(const std::string& id) {
    Json& levels = at("created_levels");
    if (levels.is_object()) {
        levels.erase(id);
    }
}

Json* GameState::get_level(const std::string& id) {
    return find_in(at("created_levels"), id);
}

}  // namespace kv
