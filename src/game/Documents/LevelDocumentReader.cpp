/*
 * Turns level text, a parsed JSON value or a shared level picture into a validated LevelDocument,
 * or into a single error message. load_file reads the bytes and passes pictures to
 * SharedLevel::extract and other content to parse, which applies the size and depth limits before
 * from_json. The from_ functions run a fresh Validator, which builds the records top down, then
 * checks the level-wide rules and last follows the gate paths. The first broken rule throws a
 * DocumentError that ends the validation, and run or run_fragment turns it into the result's
 * error. Unlinked gates only add warnings.
 */
#include "game/Documents/LevelDocumentReader.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <sstream>

#include "engine/io/InputFile.h"
#include "engine/io/Json.h"
#include "engine/io/PngText.h"
#include "game/Documents/ItemKinds.h"
#include "game/Documents/SharedLevel.h"

namespace kv {

namespace {

/// What an unlinked gate entry does in play, said in every warning about one.
const std::string SWALLOWED = "a spacecraft that enters it stops there";

// The list is built on the first call and then kept, so the reference handed out by allowed_tags
// stays valid until the program ends.
const std::vector<std::string>& document_tags() {
    static const std::vector<std::string> tags = ItemKinds::all_tags();
    return tags;
}

/// Thrown inside the validator only; caught at the API boundary.
struct DocumentError {
    std::string message;
};

const std::vector<std::string> kReservedNames = {"Background", "Camera2D",  "PlayerPos",
                                                 "UI",         "Tween",     "DieTween",
                                                 "WinTween",   "SpaceShip", "Content"};
const std::vector<std::string> kForcedPlayers = {"", "Default", "1", "2", "3", "4"};

/// Outside text as it may appear in a message: short, without control characters.
std::string printable(const std::string& text) {
    // The cut is made at 64 bytes. Text of 70 bytes comes back as its first 64 followed by "...",
    // while text of exactly 64 bytes is returned without the dots.
    std::string out = text.substr(0, 64);
    for (char& c : out) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
            c = '?';
        }
    }
    return text.size() > out.size() ? out + "..." : out;
}

// '/' is refused because exit paths are split at it, and "." and ".." because follow reads them as
// steps, not as names. An item with such a name could not be reached by a gate path. The length is
// counted in bytes.
bool valid_item_name(const std::string& name) {
    if (name.empty() || name.size() > LevelDocumentReader::MAX_NAME_LENGTH || name == "." ||
        name == "..") {
        return false;
    }
    return std::none_of(name.begin(), name.end(), [](char c) {
        return c == '/' || c == ':' || static_cast<unsigned char>(c) < 0x20 || c == 0x7f;
    });
}

/// Walks one JSON value and builds the document.
class Validator {
  public:
    // Checks a whole level document and builds it key by key. Only "items" is required; an absent
    // optional key leaves the field as LevelDocument initialises it, apart from all_is_well, which
    // is then worked out from the gates.
    LevelDocument document(const Json& json) {
        if (!json.is_object()) {
            fail("", "a level document must be a JSON object");
        }
        static const std::set<std::string> keys = {"__v__",       "id",       "name",    "items",
                                                   "all_is_well", "settings", "tutorial"};
        // An unknown key is an error, so a misspelt optional key is reported instead of being
        // silently ignored.
        check_keys(json, "", keys);
        LevelDocument doc;
        if (json.contains("__v__")) {
            doc.version = real(json, "__v__", "", -1e9, 1e9);
        }
        if (json.contains("id")) {
            doc.id = text(json, "id", "", LevelDocumentReader::MAX_TEXT_LENGTH);
        }
        if (json.contains("name")) {
            doc.name = text(json, "name", "", LevelDocumentReader::MAX_TEXT_LENGTH);
        }
        if (json.contains("settings")) {
            doc.settings = settings(json.at("settings"));
        }
        if (!json.contains("items")) {
            fail("", "\"items\" is missing");
        }
        // This has to come before the all_is_well step below, because resolving the gate paths
        // inside items() is what settles all_linked_.
        doc.items = items(json.at("items"));
        if (json.contains("tutorial")) {
            doc.tutorial = template_name(json, "tutorial", "");
        }
        // A stored value wins even when the gates disagree with it. The computed value is used
        // only when the key is absent.
        if (json.contains("all_is_well")) {
            doc.all_is_well = boolean(json, "all_is_well", "");
        } else {
            doc.all_is_well = all_linked_;
        }
        return doc;
    }

    // The order matters: item_list gives every item its final name, and resolve_links looks items
    // up by those names. The level rules run in between, so a level without a start point fails
    // before any gate warning is collected.
    std::vector<ItemRecord> items(const Json& json) {
        std::vector<ItemRecord> list = item_list(json, "items", 0);
        check_level_rules(list);
        resolve_links(list);
        return list;
    }

    /// The items of one parent inside a level: each item is checked as in a
    /// whole document, but the level-wide rules (one start point, a target)
    /// and the gate paths are left to the level they join.
    std::vector<ItemRecord> fragment(const Json& json, bool members) {
        // Starting at depth 1 treats the list as the members of a system, so the tighter
        // coordinate limit applies and an orbiting system is refused. At depth 0 the items are
        // read as top-level ones.
        std::vector<ItemRecord> list = item_list(json, "items", members ? 1 : 0);
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (members && list[i].item_type == LevelItemKind::PLAYER) {
                fail("items[" + std::to_string(i) + "]",
                     "the start point (PLAYER) must be a top-level item");
            }
        }
        return list;
    }

    // Filled by check_entry alone, with one line for each star gate entry that ends up unlinked.
    // The caller moves it out once validation has succeeded.
    std::vector<std::string> warnings;

  private:
    // Does not return, and callers rely on that: the code after a failed check reads values as if
    // the check had passed. Since the throw leaves the whole validation, only the first problem
    // found is reported.
    [[noreturn]] static void fail(const std::string& where, const std::string& what) {
        throw DocumentError{where.empty() ? what : where + ": " + what};
    }

    // Builds the path shown in messages: "items[2]" and "x" give "items[2].x", while an empty
    // parent and "id" give just "id".
    static std::string at(const std::string& where, const std::string& key) {
        return where.empty() ? key : where + "." + key;
    }

    // Stops at the first key that is not in the set. The key is outside text of any length, so it
    // goes through printable before it is quoted.
    void check_keys(const Json& obj, const std::string& where, const std::set<std::string>& keys) {
        for (auto it = obj.begin(); it != obj.end(); ++it) {
            if (keys.count(it.key()) == 0) {
                std::string shown = printable(it.key());
                fail(where, "unknown key \"" + shown + "\"");
            }
        }
    }

    /// Like check_keys, with the keys the item's kind takes in the message.
    void check_item_keys(const Json& obj, const std::string& where,
                         const std::set<std::string>& keys, const ItemKinds::Kind& kind) {
        for (auto it = obj.begin(); it != obj.end(); ++it) {
            if (keys.count(it.key()) == 0) {
                fail(where, "unknown key \"" + printable(it.key()) + "\" (a " + kind.name +
                                " takes " + ItemKinds::describe_keys(kind) +
                                " beyond the common keys)");
            }
        }
    }

    // Reads a number that must lie between lo and hi, both ends included. The key must be present,
    // so callers with an optional key test contains first.
    double real(const Json& obj, const std::string& key, const std::string& where, double lo,
                double hi) {
        const Json& v = obj.at(key);
        if (!v.is_number()) {
            fail(at(where, key), "must be a number");
        }
        double d = v.get<double>();
        // This has to be tested before the range. Both comparisons below are false for a NaN,
        // which would otherwise pass as being in range.
        if (!std::isfinite(d)) {
            fail(at(where, key), "must be a finite number");
        }
        if (d < lo || d > hi) {
            fail(at(where, key), fmt_range(lo, hi));
        }
        return d;
    }

    /// A whole number; reals with no fraction (as a re-read save file holds) count too.
    int whole(const Json& obj, const std::string& key, const std::string& where, int lo, int hi) {
        // real has already held the value between lo and hi, which are ints, so the cast at the
        // end cannot overflow. 3.0 passes and becomes 3, and 3.5 is refused.
        double d = real(obj, key, where, lo, hi);
        if (d != std::trunc(d)) {
            fail(at(where, key), "must be a whole number");
        }
        return static_cast<int>(d);
    }

    // Only JSON true and false count. The numbers 0 and 1 are refused, not converted.
    bool boolean(const Json& obj, const std::string& key, const std::string& where) {
        const Json& v = obj.at(key);
        if (!v.is_boolean()) {
            fail(at(where, key), "must be true or false");
        }
        return v.get<bool>();
    }

    std::string text(const Json& obj, const std::string& key, const std::string& where,
                     std::size_t max_length) {
        const Json& v = obj.at(key);
        if (!v.is_string()) {
            fail(at(where, key), "must be a string");
        }
        // Taken by reference so that a string over the limit is refused before it is copied. The
        // length is in bytes, so a non-ASCII character in UTF-8 counts more than once.
        const auto& s = v.get_ref<const std::string&>();
        if (s.size() > max_length) {
            fail(at(where, key), "is longer than " + std::to_string(max_length) + " characters");
        }
        return s;
    }

    // An empty string passes, since all_of is true for no characters. For "tutorial" that equals
    // leaving the key out, as to_json writes it only when it is not empty.
    std::string template_name(const Json& obj, const std::string& key, const std::string& where) {
        std::string s = text(obj, key, where, LevelDocumentReader::MAX_NAME_LENGTH);
        bool fine = std::all_of(s.begin(), s.end(), [](char c) {
            return std::isalnum(static_cast<unsigned char>(c)) || c == '/' || c == '_' || c == '-';
        });
        if (!fine) {
            fail(at(where, key), "must be a template name (letters, digits, '/', '_', '-')");
        }
        return s;
    }

    static std::string fmt_range(double lo, double hi) {
        // A stream prints short numbers, so the limits 1.0 and 5.0 read "must be between 1 and 5",
        // where std::to_string would give "1.000000".
        std::ostringstream out;
        out << "must be between " << lo << " and " << hi;
        return out.str();
    }

    // Each setting is optional and stays unset when absent, which keeps the level's default apart
    // from a value that happens to equal it. An empty object is accepted and gives settings for
    // which empty() is true.
    LevelSettings settings(const Json& json) {
        const std::string where = "settings";
        if (!json.is_object()) {
            fail(where, "must be an object");
        }
        check_keys(
            json, where,
            {"initial_zoom", "max_stretching_distance", "forced_player", "suggest_spaceship_key"});
        LevelSettings s;
        if (json.contains("initial_zoom")) {
            s.initial_zoom = real(json, "initial_zoom", where, 1.0, 5.0);
        }
        if (json.contains("max_stretching_distance")) {
            s.max_stretching_distance = real(json, "max_stretching_distance", where, 500.0, 2000.0);
        }
        // The empty string is one of the listed values, so "forced_player": "" is stored as a set
        // value and differs from leaving the key out.
        if (json.contains("forced_player")) {
            std::string p = text(json, "forced_player", where, 16);
            if (std::find(kForcedPlayers.begin(), kForcedPlayers.end(), p) ==
                kForcedPlayers.end()) {
                fail(at(where, "forced_player"),
                     "must be one of \"\", \"Default\", \"1\", \"2\", \"3\", \"4\"");
            }
            s.forced_player = p;
        }
        if (json.contains("suggest_spaceship_key")) {
            s.suggest_spaceship_key = text(json, "suggest_spaceship_key", where, 16);
        }
        return s;
    }

    // Reads one array of siblings, either the level's own items (depth 0) or a system's members
    // (depth 1). It calls one_item, which comes back here through system_fields for a system's
    // children.
    std::vector<ItemRecord> item_list(const Json& json, const std::string& where, int depth) {
        if (!json.is_array()) {
            fail(where, "must be an array");
        }
        std::vector<ItemRecord> list;
        std::set<std::string> names;
        for (std::size_t i = 0; i < json.size(); ++i) {
            std::string here = where + "[" + std::to_string(i) + "]";
            // The count runs over the whole document, not per list, and a system is counted before
            // its members. A triple system therefore uses four of the allowed items: itself and
            // three members.
            if (++item_count_ > LevelDocumentReader::MAX_ITEMS) {
                fail(here, "too many items (at most " +
                               std::to_string(LevelDocumentReader::MAX_ITEMS) + ")");
            }
            ItemRecord item = one_item(json.at(i), here, depth);
            // Names need to be unique only within one list, because follow takes the first sibling
            // that matches. A member may share its name with a top-level item. Unnamed items are
            // skipped here and named after the loop.
            if (!item.name.empty() && !names.insert(item.name).second) {
                fail(here, "the name \"" + item.name + "\" is used twice among its siblings");
            }
            list.push_back(std::move(item));
        }
        // Waits until the whole list is read, so that a name written in a later item is known and
        // is not handed to an earlier unnamed one.
        give_default_names(list);
        return list;
    }

    /// Items without a name get "<Kind>", "<Kind>2", … not taken by a sibling.
    static void give_default_names(std::vector<ItemRecord>& list) {
        std::set<std::string> taken;
        for (const auto& item : list) {
            taken.insert(item.name);
        }
        for (auto& item : list) {
            if (!item.name.empty()) {
                continue;
            }
            std::string base = ItemKinds::of(item.item_type).default_name;
            std::string candidate = base;
            // The first free name wins. If the base name and the base with 2 are both taken, the
            // candidate becomes the base with 3. Each name given is added to the taken set, so two
            // unnamed items of one kind also end up different.
            for (int n = 2; taken.count(candidate) != 0; ++n) {
                candidate = base + std::to_string(n);
            }
            item.name = candidate;
            taken.insert(candidate);
        }
    }

    // Reads one item in two passes: first the type fields that decide which keys are allowed, then
    // the values. A key that belongs to another kind is thus refused before any other field is
    // read.
    ItemRecord one_item(const Json& json, const std::string& where, int depth) {
        if (!json.is_object()) {
            fail(where, "an item must be an object");
        }
        if (!json.contains("item_type")) {
            fail(where, "\"item_type\" is missing");
        }
        ItemRecord item;
        // The upper limit follows the kind table, so a number without a row is refused before it
        // is cast and looked up. Nine rows would allow 0 to 8.
        const int last_kind = static_cast<int>(ItemKinds::all().size()) - 1;
        item.item_type = static_cast<LevelItemKind>(whole(json, "item_type", where, 0, last_kind));
        const ItemKinds::Kind& kind = ItemKinds::of(item.item_type);
        // The allowed set is the common keys, the keys of this kind and, for a system, the orbit
        // keys added below.
        std::set<std::string> keys(ItemKinds::common_keys().begin(),
                                   ItemKinds::common_keys().end());
        for (const ItemKinds::Key& key : kind.keys) {
            keys.insert(key.name);
        }
        // system_type is read before the key check because the names of the orbit keys depend on
        // it. The centre has no orbit, so type 2 adds the keys of orbiter 0 only and type 3 those
        // of orbiters 0 and 1.
        if (item.item_type == LevelItemKind::OB) {
            if (!json.contains("system_type")) {
                fail(where, "\"system_type\" is missing");
            }
            item.system_type = whole(json, "system_type", where, ItemKinds::MIN_SYSTEM_TYPE,
                                     ItemKinds::MAX_SYSTEM_TYPE);
            for (int k = 0; k < item.system_type - 1; ++k) {
                for (const std::string& key : ItemKinds::orbit_keys(item.system_type, k)) {
                    keys.insert(key);
                }
            }
        }
        check_item_keys(json, where, keys, kind);
        common_fields(json, where, depth, item);
        kind_fields(json, where, depth, item);
        return item;
    }

    void common_fields(const Json& json, const std::string& where, int depth, ItemRecord& item) {
        // A member's distance from its system is its orbit's size, and so its path's length.
        const double c = depth == 0 ? LevelDocumentReader::MAX_COORDINATE
                                    : LevelDocumentReader::MAX_ORBIT_RADIUS;
        // A position has no default, so a missing coordinate is an error and not a silent 0.
        // Rotation may be left out and stays 0.
        if (!json.contains("x") || !json.contains("y")) {
            fail(where, "\"x\" and \"y\" are required");
        }
        item.x = real(json, "x", where, -c, c);
        item.y = real(json, "y", where, -c, c);
        const double r = LevelDocumentReader::MAX_ABS_ROTATION;
        if (json.contains("rotation")) {
            item.rotation = real(json, "rotation", where, -r, r);
        }
        if (json.contains("start_rotation")) {
            item.start_rotation = real(json, "start_rotation", where, -r, r);
        }
        // A name that is present must be usable, so "" is refused here. Only leaving the key out
        // asks for a default name.
        if (json.contains("name")) {
            item.name = text(json, "name", where, LevelDocumentReader::MAX_NAME_LENGTH);
            if (!valid_item_name(item.name)) {
                fail(at(where, "name"),
                     "must be a non-empty name without '/', ':' or control characters");
            }
            const auto& reserved = kReservedNames;
            // The comparison is exact and sees upper and lower case as different: "Camera2D" is
            // refused, "camera2D" is not.
            if (std::find(reserved.begin(), reserved.end(), item.name) != reserved.end()) {
                fail(at(where, "name"), "\"" + item.name + "\" is the name of a part of the level");
            }
        }
        // Tags are checked twice to give two different messages: tags() refuses a word that no
        // kind knows, and the loop here refuses a known tag that this item's kind may not carry.
        if (json.contains("tags")) {
            item.tags = tags(json.at("tags"), at(where, "tags"));
            for (const std::string& tag : item.tags) {
                if (!tag_fits(tag, item.item_type)) {
                    fail(at(where, "tags"), describe_tag_misfit(item.item_type, tag));
                }
            }
        }
    }

    // Lists what the kind may carry, so the message also tells the level's author which tags would
    // work.
    static std::string describe_tag_misfit(LevelItemKind kind, const std::string& tag) {
        const ItemKinds::Kind& k = ItemKinds::of(kind);
        std::string allowed;
        for (const std::string& t : k.tags) {
            allowed += (allowed.empty() ? "" : ", ") + t;
        }
        return std::string("a ") + k.name + " cannot carry the tag \"" + tag + "\" (" +
               (allowed.empty() ? std::string("it takes no tags") : "it may carry " + allowed) +
               ")";
    }

    static bool tag_fits(const std::string& tag, LevelItemKind kind) {
        const auto& allowed = ItemKinds::of(kind).tags;
        return std::find(allowed.begin(), allowed.end(), tag) != allowed.end();
    }

    // Keeps the tags in the order written. The array's size is checked before its elements are
    // looked at.
    std::vector<std::string> tags(const Json& json, const std::string& where) {
        if (!json.is_array()) {
            fail(where, "must be an array of tags");
        }
        if (json.size() > LevelDocumentReader::MAX_TAGS) {
            fail(where, "too many tags");
        }
        std::vector<std::string> out;
        for (const Json& t : json) {
            if (!t.is_string()) {
                fail(where, "a tag must be a string");
            }
            const auto& s = t.get_ref<const std::string&>();
            if (std::find(document_tags().begin(), document_tags().end(), s) ==
                document_tags().end()) {
                fail(where, "unknown tag \"" + printable(s) + "\" (allowed: " + tag_list() + ")");
            }
            out.push_back(s);
        }
        return out;
    }

    static std::string tag_list() {
        std::string out;
        for (const std::string& tag : document_tags()) {
            out += (out.empty() ? "" : ", ") + tag;
        }
        return out;
    }

    // Driven by the key table, where each row holds a pointer to the ItemRecord member it fills
    // and the limits for it. A new number or flag needs a table row and a member but no new case
    // here. ItemRecord::to_json walks the same rows.
    void kind_fields(const Json& json, const std::string& where, int depth, ItemRecord& item) {
        for (const ItemKinds::Key& key : ItemKinds::of(item.item_type).keys) {
            switch (key.type) {
                case ItemKinds::KeyType::REAL:
                    // An absent key leaves the optional empty, which tells the builder to keep the
                    // body's own default.
                    if (json.contains(key.name)) {
                        item.*key.real = real(json, key.name, where, key.lo, key.hi);
                    }
                    break;
                case ItemKinds::KeyType::FLAG:
                    // A flag has no "not given" state: an absent key leaves the value that
                    // ItemRecord starts with, such as true for target.
                    if (json.contains(key.name)) {
                        item.*key.flag = boolean(json, key.name, where);
                    }
                    break;
                case ItemKinds::KeyType::PATH:
                    exit_path(json, where, item);
                    break;
                case ItemKinds::KeyType::STRUCTURE:
                    break;
            }
        }
        if (item.item_type == LevelItemKind::OB) {
            system_fields(json, where, depth, item);
        }
    }

    void exit_path(const Json& json, const std::string& where, ItemRecord& item) {
        // null means the same as an absent key, an entry that is not linked. ItemRecord::to_json
        // writes null for such an entry, so its output can be read again.
        if (!json.contains("exit_path") || json.at("exit_path").is_null()) {
            return;
        }
        std::string p = text(json, "exit_path", where, LevelDocumentReader::MAX_PATH_LENGTH);
        // Only the form is checked here: no empty path, no absolute path and no empty step such as
        // "a//b". Whether the path leads to an exit can be told only once all items are read, in
        // check_entry.
        if (p.empty() || p.front() == '/' || p.back() == '/' || p.find("//") != std::string::npos) {
            fail(at(where, "exit_path"),
                 "must be a relative path of names and \"..\" separated by '/'");
        }
        item.exit_path = p;
    }

    // Fills the orbit vectors and the members of an orbiting system. common_fields has already
    // run, and system_type is known to be in range.
    void system_fields(const Json& json, const std::string& where, int depth, ItemRecord& item) {
        // This also bounds the recursion: top-level items have depth 0 and members depth 1, so a
        // system among the members stops here before its own children are read.
        if (depth > 0) {
            fail(where, "an orbiting system cannot be a member of another system");
        }
        if (++system_count_ > LevelDocumentReader::MAX_SYSTEMS) {
            fail(where, "too many orbiting systems (at most " +
                            std::to_string(LevelDocumentReader::MAX_SYSTEMS) + ")");
        }
        // One member is the centre and the rest orbit it, so type 2 has one orbiter and type 3 has
        // two.
        const int orbiters = item.system_type - 1;
        for (int k = 0; k < orbiters; ++k) {
            const std::vector<std::string> names = ItemKinds::orbit_keys(item.system_type, k);
            const double s = LevelDocumentReader::MAX_SEMI_AXIS;
            const double vm = LevelDocumentReader::MAX_ABS_VELOCITY_MULTIPLIER;
            // The speed factor used when the document gives none depends on the system type: 10
            // with one orbiter, 1 with two.
            double default_vm = item.system_type == 2 ? 10.0 : 1.0;
            // Each pass adds one entry to all three vectors, defaults included, so their lengths
            // stay equal. write_orbits indexes them together and depends on that.
            item.b.push_back(json.contains(names[0]) ? real(json, names[0], where, -s, s) : 0.0);
            item.velocity_multiplier.push_back(
                json.contains(names[1]) ? real(json, names[1], where, -vm, vm) : default_vm);
            item.revolving_direction.push_back(
                json.contains(names[2]) ? whole(json, names[2], where, -1, 1) : 0);
        }
        if (!json.contains("children")) {
            fail(where, "\"children\" is missing");
        }
        item.children = item_list(json.at("children"), at(where, "children"), depth + 1);
        const std::size_t need = static_cast<std::size_t>(item.system_type);
        // Must come before the checks below, which read children[0] and take each later index for
        // an orbiter. A type 3 system with two members is refused here.
        if (item.children.size() != need) {
            fail(at(where, "children"), "a system of type " + std::to_string(item.system_type) +
                                            " needs exactly " + std::to_string(need) +
                                            " members (centre first)");
        }
        if (!ItemKinds::of(item.children[0].item_type).may_be_centre) {
            fail(at(where, "children[0]"),
                 "the centre must be " +
                     ItemKinds::labels_where([](const auto& k) { return k.may_be_centre; }));
        }
        // Starts at 1 because member 0 is the centre, which has its own rule above.
        for (std::size_t k = 1; k < item.children.size(); ++k) {
            const ItemKinds::Kind& kind = ItemKinds::of(item.children[k].item_type);
            if (!kind.may_orbit) {
                fail(at(where, "children[" + std::to_string(k) + "]"),
                     std::string("an orbiter cannot be a ") + kind.name);
            }
        }
    }

    // Rules that need the complete list: exactly one start point, placed at the top level, and at
    // least one target. Looking one level down is enough, since a member cannot have members.
    void check_level_rules(const std::vector<ItemRecord>& list) {
        int players = 0;
        for (const auto& item : list) {
            if (item.item_type == LevelItemKind::PLAYER) {
                ++players;
            }
            for (const auto& member : item.children) {
                if (member.item_type == LevelItemKind::PLAYER) {
                    fail("items", "the start point (PLAYER) must be a top-level item");
                }
            }
        }
        if (players == 0) {
            fail("items", "the level has no start point (an item of type PLAYER, 0)");
        }
        if (players > 1) {
            fail("items", "the level has more than one start point (PLAYER)");
        }
        if (!has_target(list)) {
            fail("items", "the level has no target (a PLANET, 1, with \"target\" not false)");
        }
    }

    // Three things count as a target: a PLANET whose target flag is true, which it is unless the
    // document says otherwise, an item of another kind with the tag "target", or either of these
    // among a system's members.
    static bool has_target(const std::vector<ItemRecord>& list) {
        for (const auto& item : list) {
            bool tagged =
                std::find(item.tags.begin(), item.tags.end(), "target") != item.tags.end();
            if ((item.item_type == LevelItemKind::PLANET && item.target) || tagged ||
                has_target(item.children)) {
                return true;
            }
        }
        return false;
    }

    /// Follows every entry's path through the document tree; entries whose
    /// path names no exit stay unlinked (a warning, as in the editor). Their
    /// path is dropped, so the built level never resolves it outside itself.
    void resolve_links(std::vector<ItemRecord>& top) {
        // Visits top-level items and their members, passing the system along for a member because
        // its path starts one level deeper. The lists must not grow or shrink meanwhile, as follow
        // returns pointers into them.
        for (std::size_t i = 0; i < top.size(); ++i) {
            check_entry(top, top[i], nullptr, "items[" + std::to_string(i) + "]");
            for (std::size_t k = 0; k < top[i].children.size(); ++k) {
                check_entry(top, top[i].children[k], &top[i],
                            "items[" + std::to_string(i) + "].children[" + std::to_string(k) + "]");
            }
        }
    }

    // Careful: `entry` lies inside `top`; only its path changes, never a name.
    void check_entry(const std::vector<ItemRecord>& top, ItemRecord& entry,
                     const ItemRecord* system, const std::string& where) {
        if (entry.item_type != LevelItemKind::SGE) {
            return;
        }
        // An entry without a path is allowed. It clears all_linked_ and adds a warning, but the
        // document stays valid.
        if (!entry.exit_path) {
            all_linked_ = false;
            warnings.push_back(where + ": the star gate entry \"" + entry.name +
                               "\" is not linked to an exit; " + SWALLOWED);
            return;
        }
        const ItemRecord* found = follow(top, system, entry, *entry.exit_path);
        // A path may lead to an existing item and still be wrong: naming a planet, or the entry
        // itself, is treated like naming nothing. Only the two exit kinds count.
        if (found == nullptr || (found->item_type != LevelItemKind::SGEX1 &&
                                 found->item_type != LevelItemKind::SGEX2)) {
            all_linked_ = false;
            warnings.push_back(where + ": exit_path \"" + printable(*entry.exit_path) +
                               "\" names no star gate exit; the entry stays unlinked and " +
                               SWALLOWED);
            entry.exit_path.reset();
        }
    }

    /// The item a relative path from an entry names, walking the document tree
    /// as the built level will have it: the level holds the top-level items,
    /// a system holds its members; ".." steps up, a name steps down.
    static const ItemRecord* follow(const std::vector<ItemRecord>& top, const ItemRecord* system,
                                    const ItemRecord& entry, const std::string& path) {
        std::vector<const ItemRecord*> stack;  // empty: the level itself
        // The stack holds the way from the level down to the current item. For an entry inside a
        // system, "../../Exit" starts as system, entry; the first ".." leaves the system, the
        // second leaves the level, and "Exit" is then looked up among the top-level items. A
        // top-level entry reaches the same exit with "../Exit".
        if (system != nullptr) {
            stack.push_back(system);
        }
        stack.push_back(&entry);
        std::stringstream parts(path);
        std::string part;
        while (std::getline(parts, part, '/')) {
            if (part == ".") {
                continue;
            }
            if (part == "..") {
                // An empty stack already stands for the level, so one more ".." would leave it,
                // and the path names nothing.
                if (stack.empty()) {
                    return nullptr;
                }
                stack.pop_back();
                continue;
            }
            // Only systems have children, so a step down from another kind of item searches an
            // empty list and fails. A path that begins with a name fails for this reason, as the
            // entry itself holds nothing.
            const std::vector<ItemRecord>& siblings = stack.empty() ? top : stack.back()->children;
            auto it = std::find_if(siblings.begin(), siblings.end(),
                                   [&](const ItemRecord& r) { return r.name == part; });
            if (it == siblings.end()) {
                return nullptr;
            }
            stack.push_back(&*it);
        }
        // A path that ends on the level itself, such as ".." from a top-level entry, names no
        // item.
        return stack.empty() ? nullptr : stack.back();
    }

    // These counters cover one document, nested lists included, so a Validator must not be used
    // for a second one.
    std::size_t item_count_ = 0;
    std::size_t system_count_ = 0;
    // Starts true and is only ever cleared, so a level without star gate entries counts as linked.
    bool all_linked_ = true;
};

// Runs the validator and turns its exceptions into a result. The document is assigned only after
// validation has finished, so on an error it is left as the result was constructed and the
// warnings gathered so far are dropped.
LevelDocumentResult run(const Json& json, bool items_only) {
    LevelDocumentResult result;
    try {
        Validator v;
        if (items_only) {
            LevelDocument doc;
            doc.items = v.items(json);
            // A bare item list has no all_is_well key to read. Each warning stands for one
            // unlinked entry, so having none means that all gates are linked.
            doc.all_is_well = v.warnings.empty();
            result.document = std::move(doc);
        } else {
            result.document = v.document(json);
        }
        result.warnings = std::move(v.warnings);
    } catch (const DocumentError& e) {
        result.error = e.message;
    } catch (const std::exception& e) {
        // A JSON access the checks above did not foresee: still one clear message.
        result.error = std::string("malformed level document: ") + e.what();
    }
    return result;
}

// Copies no warnings because fragment does not follow the gate paths, the only step that adds
// them. The paths stay in the items as written, and all_is_well keeps its initial value.
LevelDocumentResult run_fragment(const Json& json, bool members) {
    LevelDocumentResult result;
    try {
        Validator v;
        LevelDocument doc;
        doc.items = v.fragment(json, members);
        result.document = std::move(doc);
    } catch (const DocumentError& e) {
        result.error = e.message;
    } catch (const std::exception& e) {
        result.error = std::string("malformed level document: ") + e.what();
    }
    return result;
}

LevelDocumentResult failure(std::string message) {
    LevelDocumentResult result;
    result.error = std::move(message);
    return result;
}

}  // namespace

LevelDocumentResult LevelDocumentReader::parse(std::string_view text) {
    JsonError error;
    // The limits are applied while the text is parsed, so oversized or deeply nested input is
    // refused before a Validator sees it.
    JsonLimits limits{MAX_FILE_BYTES, MAX_JSON_DEPTH};
    limits.max_values = MAX_JSON_VALUES;
    auto json = parse_json(text, limits, error);
    if (json) {
        return from_json(*json);
    }
    // Each limit gets a message with its number, for a level author to act on. INVALID leaves the
    // switch for the general message below, which carries the parser's detail.
    switch (error.reason) {
        case JsonError::Reason::TOO_LARGE:
            return failure("the document is larger than " + std::to_string(MAX_FILE_BYTES) +
                           " bytes");
        case JsonError::Reason::TOO_DEEP:
            return failure("the document is nested deeper than " + std::to_string(MAX_JSON_DEPTH) +
                           " levels");
        case JsonError::Reason::NOT_FINITE:
            return failure("not valid JSON: a number is not finite");
        case JsonError::Reason::TOO_MANY_VALUES:
            return failure("the document holds more than " + std::to_string(MAX_JSON_VALUES) +
                           " values");
        case JsonError::Reason::DUPLICATE_KEY:
            return failure(error.detail + ": the key is written twice");
        case JsonError::Reason::INVALID:
            break;
    }
    return failure("not valid JSON: " + error.detail);
}

LevelDocumentResult LevelDocumentReader::from_json(const Json& json) {
    return run(json, false);
}

// Takes only the array of items, without the object around it, but applies the same level rules
// and gate checks as a whole document.
LevelDocumentResult LevelDocumentReader::from_items(const Json& items) {
    return run(items, true);
}

LevelDocumentResult LevelDocumentReader::from_fragment(const Json& items, bool members) {
    return run_fragment(items, members);
}

LevelDocumentResult LevelDocumentReader::load_file(const std::string& path) {
    // A shared level's picture is larger than any document; the picture reader caps the text.
    std::string why;
    auto text = InputFile::read(path, std::max(MAX_FILE_BYTES, PngText::MAX_PNG_BYTES), why);
    if (!text) {
        return failure("the level document \"" + path + "\" " + why);
    }
    // The content decides, not the file name, so a picture is recognised whatever its extension.
    if (PngText::has_signature(*text)) {
        return SharedLevel::extract(*text);
    }
    // The read above allowed the larger of the two limits because the type was not yet known.
    // Plain text is now held to the document's own limit, with a message that names the file,
    // which parse could not do.
    if (text->size() > MAX_FILE_BYTES) {
        return failure("the level document \"" + path + "\" is larger than " +
                       std::to_string(MAX_FILE_BYTES) + " bytes");
    }
    return parse(*text);
}

const std::vector<std::string>& LevelDocumentReader::allowed_tags() {
    return document_tags();
}

const std::vector<std::string>& LevelDocumentReader::reserved_names() {
    return kReservedNames;
}

}  // namespace kv
