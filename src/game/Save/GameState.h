#pragma once

#include <sigc++/sigc++.h>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/io/Json.h"
#include "engine/io/SaveFile.h"
#include "game/Save/SaveOptions.h"

namespace kv {

/// The one store of everything the game keeps between runs, and the three fixed catalogs
/// (level groups, spacecraft, super items). Owned by Global as `game_state`.
///
/// Keys are decimal strings ("0", "24"). The record is a JSON object whose numbers are reals
/// once read back from the file (3 and 3.0 compare equal). Getters that return a reference
/// or a pointer give the live part of the record, not a copy; a pointer is nullptr where the
/// lookup finds nothing ("an empty object"). Careful: objects keep their keys in a vector,
/// so a pointer into one is valid only until a key is added to or removed from that same
/// object (for instance `save_level`, `delete_level`, `own_super_item` of a new item).
///
/// Only `buy_spaceship`, `own_super_item`, `buy_super_item` and `use_super_item` save by
/// themselves; every other change waits for `save_game_state`. Nothing throws; failures are
/// logged and never shown to the player.
class GameState {
  public:
    static constexpr const char* FILE_NAME = "snapshot.save";
    /// Store-side bounds of the created levels, the one part of the record a player makes
    /// grow: together they keep the record well inside SaveFile::MAX_WRITE_BYTES.
    static constexpr std::size_t MAX_CREATED_LEVELS = 50;
    static constexpr std::size_t MAX_CREATED_LEVEL_BYTES = 96u << 10;
    /// Keys the game does not know are kept and written back, up to this many bytes.
    static constexpr std::size_t MAX_UNKNOWN_BYTES = 64u << 10;

    /// What `save_level` did; `message` says why a record was refused, for the player.
    struct LevelStoreResult {
        enum class Status { Stored, NoId, TooMany, TooLarge, NoRoom };
        Status status = Status::Stored;
        std::string message;
        explicit operator bool() const { return status == Status::Stored; }
    };
    /// A level holds at most this many star items worth keeping count of.
    static constexpr int MAX_STAR_ITEMS = 500;

    explicit GameState(SaveOptions options = {});

    // --- catalogs (in their fixed order) ----------------------------------
    const Json& levels_groups() const { return levels_groups_; }
    const Json& spaceships() const { return spaceships_; }
    const Json& super_items() const { return super_items_; }

    /// The whole record, as it would be saved.
    const Json& state() const { return state_; }

    // --- persistence ---------------------------------------------------------
    /// Merges the save file into the defaults. False when there was no usable file (the
    /// defaults stay; an unusable file is kept aside as `<file>.<n>.bad` at the next save).
    bool read_game_state();
    /// Starts deriving the save file's key on a worker, to overlap other start-up work;
    /// `read_game_state` and `save_game_state` wait for it.
    void derive_key_ahead() { save_file_.derive_key_ahead(); }
    /// Writes the whole record atomically. False (logged) when nothing was written, always
    /// while saves are refused.
    bool save_game_state();
    /// Why every save is refused (SaveOptions::saves_refused); "" while saves are allowed.
    const std::string& saves_refused() const { return saves_refused_; }
    /// True when the last read found a file it could not use.
    bool save_file_was_unreadable() const { return save_file_.is_set_aside_pending(); }
    /// Full path of the save file.
    const std::string& save_file_path() const { return save_file_.path(); }
    /// Where the last save kept an unusable file; "" when none was kept.
    const std::string& kept_aside_path() const { return save_file_.aside_path(); }

    // --- settings (no save) -------------------------------------------------
    bool get_sounds() const;
    void set_sounds(bool sounds);
    bool get_vibration() const;
    void set_vibration(bool vibration);

    // --- active level and groups (no save) ------------------------------------
    std::string get_active_level() const;
    /// False (nothing changes) unless `level_name` is a level of the active group.
    bool set_active_level(const std::string& level_name);
    /// "Levels/<group>/<level>", the built-in level's template name.
    std::string get_active_level_path() const;
    /// Steps to the next level of the active group; false at its last level.
    bool increment_current_level();
    /// The group's catalog entry, or nullptr.
    const Json* get_levels_group(const std::string& key) const;
    const Json& get_active_levels_group() const;
    std::string get_active_levels_group_key() const;
    /// False (nothing changes) for a key that the catalog lacks.
    bool set_active_levels_group(const std::string& levels_group);
    /// Steps to the next group when it exists and is unlocked; the active level is left as is.
    bool increment_current_levels_group();
    /// Lists the group in "unlocked_groups" and clears its catalog `locked` flag.
    void unlock_levels_group(const std::string& key);
    bool is_levels_group_exists(const std::string& key) const;
    /// The live "unlocked_groups" array.
    Json& get_unlocked_levels_group();

    // --- progress (no save) ----------------------------------------------------
    /// The live "accomplished_levels" object: group key -> level key -> {"stars_number"}.
    Json& get_accomplished_levels();
    /// The level's progress object, or nullptr when it was never won.
    Json* get_level_progress(const std::string& levels_group, const std::string& level_name);
    /// Keeps the best rating of the level.
    void set_level_progress(const std::string& levels_group, const std::string& level_name,
                            int stars_number);
    void set_active_level_progress(int stars_number);
    Json* get_active_level_progress();
    /// Best stars of the level, 0 when never won.
    int get_level_stars(const std::string& levels_group, const std::string& level_name) const;
    /// Most star items ever carried to a win of the level ("collected_stars" of its
    /// progress; 0 when never won or missing, as in saves older than the key).
    int get_level_collected_stars(const std::string& levels_group,
                                  const std::string& level_name) const;
    /// Keeps `collected` as the level's best when it beats it (the level must be won);
    /// returns how many stars it adds to the best (0 when none).
    int set_level_collected_stars(const std::string& levels_group, const std::string& level_name,
                                  int collected);
    /// Sum of the stars over every won level, recomputed at each call.
    int get_total_stars_number() const;

    // --- intro cards (no save) -------------------------------------------------------
    /// True once the card `key` (a mechanic's first meeting) was shown; "seen_intros".
    bool is_intro_seen(const std::string& key) const;
    void mark_intro_seen(const std::string& key);

    // --- coins ----------------------------------------------------------------
    double get_balance() const;
    /// Adds `amount` (any finite real) and emits `balance_changed`. No save.
    void add_to_balance(double amount);
    /// Emitted with the new balance after add_to_balance, buy_spaceship and buy_super_item.
    sigc::signal<void(double)> balance_changed;

    // --- spacecraft ------------------------------------------------------------
    /// The catalog entry, or nullptr.
    const Json* get_spaceship(const std::string& key) const;
    /// The live "owned_spaceships" array.
    Json& get_owned_spaceships();
    bool does_he_owns_spaceship(const std::string& key) const;
    const Json& get_spaceship_in_use() const;
    std::string get_spaceship_in_use_key() const;
    /// Buys when the catalog has the key and the balance covers the price. Saves.
    bool buy_spaceship(const std::string& key);
    /// Appends the key to the owned spacecraft; no check, no save.
    void own_spaceship(const std::string& key);
    /// Makes an owned catalog spacecraft the one in use and emits `spaceship_in_use_changed`.
    bool use_spaceship(const std::string& key);
    /// Emitted by `use_spaceship` with the key; Global swaps its spacecraft template on it.
    sigc::signal<void(const std::string&)> spaceship_in_use_changed;

    // --- super items ------------------------------------------------------------
    /// The live "super_items" object of the record (owned items).
    Json& get_owned_super_items();
    /// The catalog entry, or nullptr.
    const Json* get_super_item(const std::string& key) const;
    /// The owned item, or nullptr.
    Json* get_owned_super_item(const std::string& key);
    /// Grants one purchase's worth when the balance covers the price (the grant saves).
    bool buy_super_item(const std::string& key);
    /// Grants one purchase's worth of a catalog item. Saves.
    void own_super_item(const std::string& key);
    /// Spends one use of an owned item. Saves.
    bool use_super_item(const std::string& key);

    // --- rate-us stamp (no save) --------------------------------------------------
    /// Unix seconds; 0 = not stamped yet, -1 = never show again.
    double get_last_time_rate_us_popup_shown() const;
    void set_last_time_rate_us_popup_shown(double time);

    // --- editor and created levels (no save) ----------------------------------------
    void set_level_in_editor_id(const std::string& level_id);
    std::string get_level_in_editor_id() const;
    /// Stores the record under its own "id", replacing a stored one in place. Refused (and
    /// nothing changes) when the record is not an object with a non-empty string "id", when
    /// it would be a level beyond MAX_CREATED_LEVELS, when its text is longer than
    /// MAX_CREATED_LEVEL_BYTES, or when the whole record would no longer fit in a save.
    LevelStoreResult save_level(const Json& level);
    /// How many bytes of JSON text a record with `id` may take now (the one it replaces
    /// counted as free): MAX_CREATED_LEVEL_BYTES, or less when the save is nearly full.
    std::size_t room_for_level(const std::string& id) const;
    /// Created levels kept now (at most MAX_CREATED_LEVELS).
    std::size_t created_level_count() const;
    /// Every stored record, in the order of "created_levels".
    std::vector<Json*> get_created_levels();
    /// Removes the record; an unknown id does nothing.
    void delete_level(const std::string& id);
    /// The stored record itself, or nullptr.
    Json* get_level(const std::string& id);

    /// The Daily level's record ("daily", see DailyRecord): made an empty object when
    /// the save has none or something else under that key. No save.
    Json& get_daily();
    /// The same for reading: nullptr when there is no usable record.
    const Json* find_daily() const;

  private:
    /// Merges a parsed stored object into the record, keeping defaults for unusable values.
    void merge(Json stored);
    /// Brings a record read from a file that a rewrite could not hold back within a save's
    /// size: unknown keys past MAX_UNKNOWN_BYTES go, then created levels from the last. True
    /// when something was dropped.
    bool fit_for_rewrite();
    void apply_unlocked_groups();
    Json& at(const char* key) { return state_[key]; }
    const Json& at(const char* key) const;
    int levels_count(const std::string& group_key) const;

    Json levels_groups_;
    Json spaceships_;
    Json super_items_;
    Json state_;
    SaveFile save_file_;
    std::string saves_refused_;
    bool refusal_logged_ = false;
};

}  // namespace kv
