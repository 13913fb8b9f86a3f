/*
 * Converts created levels between three forms: JSON records, the editor's indicators and playable
 * levels. JSON coming in passes through the document reader first, and the resulting records go
 * either to the level builder or to array_to_editor; children_to_dict leads back from indicators
 * to JSON. Levels from outside are first checked for anything the editor would lose, then stored
 * as new records. The conversions into levels and editor items reset the last error and warnings,
 * so a caller must read these before converting again.
 */
#include "game/Editor/Editor.h"

#include <cmath>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/io/FileSystem.h"
#include "engine/io/PngText.h"
#include "engine/scene/Templates.h"
#include "game/Documents/DecimalText.h"
#include "game/Documents/ItemKinds.h"
#include "game/Documents/LevelDocumentReader.h"
#include "game/Documents/SharedLevel.h"
#include "game/Editor/ItemsIndicators/EditorItems.h"
#include "game/Editor/ItemsIndicators/Indicator.h"
#include "game/Editor/ItemsIndicators/OrbitingSystemIndic.h"
#include "game/Editor/ItemsIndicators/StarGateEntryIndic.h"
#include "game/Levels/Level.h"

namespace kv {

namespace {

// The registered template can still fail to give a Level, so both that case and a missing template
// end in a plain one.
std::unique_ptr<Level> created_level_root() {
    if (Templates::has("Levels/PlayerCreatedLevel")) {
        if (auto root = Templates::instantiate_as<Level>("Levels/PlayerCreatedLevel")) {
            return root;
        }
    }
    return std::make_unique<Level>();
}

}  // namespace

std::unique_ptr<Level> Editor::build(const LevelDocumentResult& read) {
    last_error_.clear();
    last_warnings_ = read.warnings;
    if (!read.ok()) {
        last_error_ = read.error;
        log_warn("created level not playable: {}", last_error_);
        return nullptr;
    }
    LevelBuildResult built = LevelBuilder::build(
        *read.document, make_created_level ? make_created_level : created_level_root);
    // Appended before the result is checked, so a failed build still reports the notes of both the
    // reader and the builder.
    last_warnings_.insert(last_warnings_.end(), built.warnings.begin(), built.warnings.end());
    if (!built.ok()) {
        last_error_ = built.error;
        log_warn("created level not playable: {}", last_error_);
    }
    return std::move(built.level);
}

std::unique_ptr<Level> Editor::dict_to_level(const Json& items) {
    return build(LevelDocumentReader::from_items(items));
}

bool Editor::dict_to_level(const Json& items, Node& parent, Level& level) {
    // Items joining a level one parent at a time: a system's members carry no
    // start point or target of their own.
    LevelDocumentResult read = LevelDocumentReader::from_fragment(items, &parent != &level);
    last_error_.clear();
    last_warnings_ = read.warnings;
    if (!read.ok()) {
        last_error_ = read.error;
        return false;
    }
    // The builder writes its own reason into last_error_, which was cleared above so that no older
    // message survives a success.
    return LevelBuilder::add_items(read.document->items, parent, level, last_error_);
}

// Works depth first: a system's members are converted by the same method and placed in its
// "children", and their flag is folded into the parent's. One unlinked entry inside a system
// therefore clears all_is_well for the whole result. The loop does not stop at the first such
// entry, since each one has to be converted and, if asked, shaken.
ChildrenDict Editor::children_to_dict(const std::vector<Indicator*>& children, bool shake_handle) {
    ChildrenDict out;
    for (Indicator* item : children) {
        ItemRecord record = item->to_record();
        Json json = record.to_json();
        if (auto* entry = dynamic_cast<StarGateEntryIndic*>(item); entry && !entry->is_linked()) {
            out.all_is_well = false;
            if (shake_handle) {
                entry->shake_handle();
            }
        }
        if (auto* system = dynamic_cast<OrbitingSystemIndic*>(item)) {
            ChildrenDict members = children_to_dict(system->get_items(), shake_handle);
            json["children"] = std::move(members.children);
            out.all_is_well = out.all_is_well && members.all_is_well;
        }
        out.children.push_back(std::move(json));
    }
    return out;
}

// Builds the items bottom up, calling itself for a system's members before handing them to that
// system. Ownership of the top-level items goes to the caller; stargate_entries only refers to the
// entries, members included, so that their links can be restored later.
std::vector<std::unique_ptr<Indicator>> Editor::array_to_editor(
    const std::vector<ItemRecord>& items, bool restore_rotations) {
    std::vector<std::unique_ptr<Indicator>> made;
    for (const ItemRecord& record : items) {
        std::unique_ptr<Indicator> item = EditorItems::make(record.item_type, record.name);
        if (item == nullptr) {
            log_warn("the editor has no item for a {}; skipped",
                     level_item_kind_name(record.item_type));
            // A skipped record leaves no gap, so the result can be shorter than the input and its
            // positions need not match the records'.
            continue;
        }
        item->set_position({static_cast<float>(record.x), static_cast<float>(record.y)});
        item->apply_record(record);
        if (auto* entry = dynamic_cast<StarGateEntryIndic*>(item.get())) {
            stargate_entries.emplace_back(entry);
        }
        if (auto* system = dynamic_cast<OrbitingSystemIndic*>(item.get())) {
            std::vector<std::unique_ptr<Indicator>> members =
                array_to_editor(record.children, restore_rotations);
            // Pads a short list with null pointers so that indexing 0 to 2 is valid: two members
            // leave members[2] null. The third is passed on only to a system of type 3.
            members.resize(3);
            system->hand_over(std::move(members[0]), std::move(members[1]),
                              system->system_type == 3 ? std::move(members[2]) : nullptr);
        }
        if (restore_rotations || record.item_type == LevelItemKind::OB) {
            item->set_rotation(static_cast<float>(record.rotation));
        }
        made.push_back(std::move(item));
    }
    return made;
}

bool Editor::dict_to_editor(const Json& document, Node& parent, bool restore_rotations) {
    // Cleared before anything can fail, since array_to_editor appends and entries of an earlier
    // call must not mix with these.
    stargate_entries.clear();
    LevelDocumentResult read = LevelDocumentReader::from_json(document);
    last_error_.clear();
    last_warnings_ = read.warnings;
    if (!read.ok()) {
        last_error_ = read.error;
        return false;
    }
    // Left out, such an item would be gone from the record at the next save.
    if (std::string why = unplaceable(read.document->items); !why.empty()) {
        last_error_ = why;
        return false;
    }
    // The temporary list lives until the loop ends, and each item moves from it to the parent. A
    // system already owns its members by now, so only top-level items are added here.
    for (std::unique_ptr<Indicator>& item :
         array_to_editor(read.document->items, restore_rotations)) {
        parent.add_child(std::move(item), true);
    }
    // Links wait until every item stands: a path may name a later item or a member.
    for (const NodeRef<StarGateEntryIndic>& ref : stargate_entries) {
        if (StarGateEntryIndic* entry = ref.get()) {
            entry->load_exit();
        }
    }
    stargate_entries.clear();
    return true;
}

// Searches depth first and returns the first obstacle, so a system is judged before its members
// and later problems stay unreported. The text has no closing full stop because import_document
// puts it inside a longer sentence.
std::string Editor::unplaceable(const std::vector<ItemRecord>& items) {
    for (const ItemRecord& item : items) {
        // The kinds table marks a kind without an editor item by an empty indicator name.
        if (const ItemKinds::Kind& kind = ItemKinds::of(item.item_type); *kind.indicator == '\0') {
            return std::string("the editor has no item for a ") + kind.label + " (\"" + item.name +
                   "\")";
        }
        // Keys of built-in levels that no editor item carries.
        const char* kept_by_none = ItemKinds::dropped_by_editor(item);
        if (kept_by_none != nullptr) {
            return std::string("the editor cannot keep the ") + kept_by_none + " of \"" +
                   item.name + "\"";
        }
        if (std::string why = unplaceable(item.children); !why.empty()) {
            return why;
        }
    }
    return "";
}

std::string Editor::make_level_id(std::int64_t unix_time, double r) {
    return std::to_string(unix_time) + decimal_text(r, 6);
}

// Every field is zero-padded, so month 3, day 7 starts the name with "03-07-" and 9:05 ends it
// with "09:05". The name has minute precision, so two levels made within the same minute share it;
// the id tells them apart.
std::string Editor::make_level_name(const DateTime& t) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%02d-%02d-%04d %02d:%02d", t.month, t.day, t.year, t.hour,
                  t.minute);
    return buffer;
}

namespace {

/// A system member named like one of the editor's own parts of a system would be renamed
/// when the editor opens it, and the gate link to it lost.
std::string clashing_member(const std::vector<ItemRecord>& items) {
    static const char* const PARTS[] = {"Sprite",   "Marker",          "Orbit1",          "Orbit2",
                                        "Settings", "SelectionSquare", "CollisionShape2D"};
    for (const ItemRecord& item : items) {
        for (const ItemRecord& member : item.children) {
            for (const char* part : PARTS) {
                if (member.name == part) {
                    return member.name;
                }
            }
        }
        // Top-level names are never compared, only those of members; the recursion extends this to
        // members that have children themselves.
        if (std::string inner = clashing_member(item.children); !inner.empty()) {
            return inner;
        }
    }
    return "";
}

}  // namespace

// Runs all refusals before it touches the store, so an error leaves the saved levels and the
// editor's current id as they were. Each check covers something that opening and saving the level
// in the editor would lose: a gate link to a renamed member, an item or key without an editor
// counterpart, or level-wide data.
std::string Editor::import_document(const LevelDocument& document, GameState& store,
                                    const Clock& clock, Random& random, std::string& error) {
    if (const std::string clash = clashing_member(document.items); !clash.empty()) {
        error = "This level cannot be edited: a member is named \"" + clash +
                "\", a name the editor gives its own parts.";
        return "";
    }
    if (const std::string why = unplaceable(document.items); !why.empty()) {
        error = "This level cannot be edited: " + why + ".";
        return "";
    }
    // The record built below has no place for either of these, so accepting such a level would
    // drop them silently.
    if (!document.settings.empty() || !document.tutorial.empty()) {
        error = "This level cannot be edited: the editor cannot keep its settings.";
        return "";
    }
    Json record;
    record["__v__"] = 0;
    record["id"] = make_level_id(clock.unix_time(), random.randf_range(10, 100));
    record["name"] = document.name.value_or(make_level_name(clock.local_datetime()));
    // Items are written out afresh from the parsed document, which gives the record the same form
    // the reader accepts.
    record["items"] = document.to_json()["items"];
    record["all_is_well"] = document.all_is_well;
    const std::string id = record["id"];
    store.save_level(record);
    // Set before the save so that the new level and the choice to open it are stored together.
    store.set_level_in_editor_id(id);
    store.save_game_state();
    return id;
}

std::string Editor::import_picture(const std::string& path, GameState& store, const Clock& clock,
                                   Random& random, std::string& error) {
    const std::optional<std::string> head =
        FileSystem::local().read_file(path, PngText::MAX_PNG_BYTES);
    // A separate signature check lets a file that is no PNG at all get a plainer message than a
    // picture without a usable level.
    if (!head || !PngText::has_signature(*head)) {
        error = "Only a shared level's picture (a PNG) can be imported.";
        return "";
    }
    LevelDocumentResult read = SharedLevel::extract(*head);
    if (!read.ok()) {
        error = "This picture holds no playable level: " + read.error;
        return "";
    }
    return import_document(*read.document, store, clock, random, error);
}

// Unlinked gates do not prevent a record: the flag is stored with it, so an unfinished level can
// be kept and recognised later.
Json Editor::new_record(const ChildrenDict& items, const Clock& clock, Random& random) {
    Json record;
    record["__v__"] = 0;
    record["id"] = make_level_id(clock.unix_time(), random.randf_range(10.0, 100.0));
    record["name"] = make_level_name(clock.local_datetime());
    record["items"] = items.children;
    record["all_is_well"] = items.all_is_well;
    return record;
}

}  // namespace kv
