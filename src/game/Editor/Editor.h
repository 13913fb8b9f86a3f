#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/io/Json.h"
#include "engine/scene/NodeId.h"
#include "game/Documents/LevelDocumentReader.h"
#include "game/Levels/LevelBuilder.h"
#include "game/Save/GameState.h"

namespace kv {

class Indicator;
class Level;
class Node;
class Random;
class StarGateEntryIndic;

/// What children_to_dict gives: the document items of one parent and whether
/// every gate entry among them (at any depth) is linked.
struct ChildrenDict {
    Json children = Json::array();
    bool all_is_well = true;
};

/// The created-level conversions between the editor's items, the document and
/// a playable level, and the rules that make a new record. Keeps nothing
/// between calls but the last error and, during one dict_to_editor, the gate
/// entries met. Turning document items into a playable level goes through the
/// shared LevelBuilder, so a created level is built exactly as a built-in one.
class Editor {
  public:
    /// Editor items → document items, in the given order; members of systems
    /// become "children". Unlinked entries clear "all_is_well" and, with
    /// `shake_handle`, every one of them plays its reminder shake.
    ChildrenDict children_to_dict(const std::vector<Indicator*>& children,
                                  bool shake_handle = false);
    /// A whole record → editor items added under `parent` in document order,
    /// gate links restored once every item is in place. Only systems take their
    /// stored rotation unless `restore_rotations` (an undo brings back exactly
    /// what was there). False, with `last_error`, when the record is not a level
    /// (nothing is added then).
    bool dict_to_editor(const Json& document, Node& parent, bool restore_rotations = false);
    /// Document items → new editor items, not added anywhere; the entries met
    /// are appended to `stargate_entries`.
    std::vector<std::unique_ptr<Indicator>> array_to_editor(const std::vector<ItemRecord>& items,
                                                            bool restore_rotations = false);
    /// The entries met by the last dict_to_editor, in document order.
    std::vector<NodeRef<StarGateEntryIndic>> stargate_entries;

    /// Why the editor could not keep every item of `items` ("" when it can): kinds
    /// it has no item for, and keys its items do not carry (tags, a planet's mass),
    /// would vanish at the next save.
    static std::string unplaceable(const std::vector<ItemRecord>& items);

    /// A new level's id: the Unix time's digits followed by `r` (10 to 100)
    /// rounded to six decimals without trailing zeros: T = 1700000000, r = 42.5
    /// gives "170000000042.5".
    static std::string make_level_id(std::int64_t unix_time, double r);
    /// A new level's name, "MM-DD-YYYY HH:MM" of the local time.
    static std::string make_level_name(const DateTime& local);
    /// A new record ("__v__" 0, a fresh id and name) holding `items`.
    static Json new_record(const ChildrenDict& items, const Clock& clock, Random& random);
    /// Keeps a level from outside (a shared picture, a level file) among the created
    /// levels under a fresh id, makes it the one the editor opens, and saves: its id, or
    /// "" with `error` saying why it cannot be edited or kept.
    static std::string import_document(const LevelDocument& document, GameState& store,
                                       const Clock& clock, Random& random, std::string& error);

    /// Imports the level a shared picture at `path` carries (as import_document): its id,
    /// or "" with `error` saying why (not a PNG, no playable level in it, not editable).
    static std::string import_picture(const std::string& path, GameState& store, const Clock& clock,
                                      Random& random, std::string& error);

    /// Makes the empty created-level root; default: the "Levels/PlayerCreatedLevel"
    /// template when registered, else a plain Level.
    LevelBuilder::RootFactory make_created_level;

    /// Document items → a playable level, not yet shown; nullptr (with
    /// `last_error`) when the items are not a valid level.
    std::unique_ptr<Level> dict_to_level(const Json& items);
    /// Document items → bodies added under `parent` (the level itself, or one of
    /// its systems, for that system's members) of an existing `level`.
    bool dict_to_level(const Json& items, Node& parent, Level& level);

    /// Why the last conversion failed ("" after a success).
    const std::string& last_error() const { return last_error_; }
    /// Notes of the last conversion (unlinked gate entries, say).
    const std::vector<std::string>& last_warnings() const { return last_warnings_; }

  private:
    std::unique_ptr<Level> build(const LevelDocumentResult& read);

    std::string last_error_;
    std::vector<std::string> last_warnings_;
};

}  // namespace kv
