#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/Documents/LevelDocument.h"

namespace kv {

/// The one place that knows each kind of level item: its JSON name, the
/// name an unnamed item gets, the extra keys and group tags a document may
/// give it, the body template a level builds from it and the editor item
/// that stands for it on the canvas. The document reader and writer, the
/// level builder and the editor conversions all read this table.
class ItemKinds {
  public:
    /// How an extra key is read, written and stored in an ItemRecord.
    enum class KeyType {
        REAL,       ///< a finite number within [lo, hi], stored in `real`
        FLAG,       ///< true or false, stored in `flag`
        PATH,       ///< a relative path text or null ("exit_path")
        STRUCTURE,  ///< "system_type" and "children" of a system, read by the system rules
    };

    struct Key {
        const char* name;
        KeyType type;
        double lo = 0.0;
        double hi = 0.0;
        std::optional<double> ItemRecord::*real = nullptr;
        bool ItemRecord::*flag = nullptr;
        /// Written even when the document left it out (the editor's record shape).
        bool always_written = false;
        /// The value an absent key stands for.
        double default_value = 0.0;
        /// What the editor calls the key when its item of this kind cannot keep it
        /// ("spin"); nullptr when the editor keeps it.
        const char* editor_drops = nullptr;
    };

    struct Kind {
        LevelItemKind kind;
        const char* name;          ///< "PLANET", as messages and the document notes say
        const char* label;         ///< "planet", for sentences
        const char* default_name;  ///< "Planet"; then "Planet2", "Planet3", …
        std::vector<Key> keys;     ///< beyond the common ones
        std::vector<std::string> tags;
        /// Body template of a level ("" for PLAYER, which only moves the start marker);
        /// a triple system uses `triple_template`.
        const char* body_template;
        const char* triple_template;
        /// Editor item template ("" for the kinds only built-in levels place).
        const char* indicator;
        bool may_be_centre;
        bool may_orbit;
        /// The editor's palette button that places the kind ("" for none) and its picture.
        const char* tool = "";
        const char* tool_picture = "";
        /// The level group whose unlocking opens the kind in the editor ("" when always open).
        const char* unlock_group = "";
        /// Whether the player may delete it in the editor (the start point and the target stay).
        bool deletable = true;
        /// Its name in an orbiting system's kind list (nullptr when it is not offered there).
        const char* orbiter_label = nullptr;
        /// A level turns the body by the record's `rotation` (the editor's turn); other
        /// kinds keep that value for the editor and turn only by a `start_rotation`.
        bool plays_rotation = false;
    };

    /// Every kind, in the order of their numbers.
    static const std::vector<Kind>& all();
    /// The entry of one kind.
    static const Kind& of(LevelItemKind kind);
    /// The kind with that number, or nullptr.
    static const Kind* find(int number);

    /// Keys every item may carry.
    static const std::vector<std::string>& common_keys();
    /// The orbit keys of a system of `system_type` orbiters + 1, per orbiter:
    /// {"b", "velocity_multiplier", "revolving_direction"} with the suffix
    /// "" for a binary system and "1", "2" for a triple one.
    static std::vector<std::string> orbit_keys(int system_type, int orbiter);
    static constexpr int MIN_SYSTEM_TYPE = 2;
    static constexpr int MAX_SYSTEM_TYPE = 3;

    /// "radial_velocity", or "mass, anti_matter", or "no extra keys": what a kind takes.
    static std::string describe_keys(const Kind& kind);
    /// "a planet or a black hole": the labels of the kinds that pass `test`, joined.
    template <class Test>
    static std::string labels_where(Test test) {
        std::vector<std::string> labels;
        for (const Kind& k : all()) {
            if (test(k)) {
                labels.push_back(k.label);
            }
        }
        return join_or(labels);
    }
    /// Every tag some kind may carry, without repeats, in table order.
    static std::vector<std::string> all_tags();
    /// The kinds that `test` passes, in table order.
    template <class Test>
    static std::vector<const Kind*> where(Test test) {
        std::vector<const Kind*> kinds;
        for (const Kind& k : all()) {
            if (test(k)) {
                kinds.push_back(&k);
            }
        }
        return kinds;
    }
    /// The kinds of the editor's palette, in its order.
    static std::vector<const Kind*> tools() {
        return where([](const Kind& k) { return *k.tool != '\0'; });
    }
    /// What the editor calls a key of `item` that its editor item would lose, or nullptr.
    static const char* dropped_by_editor(const ItemRecord& item);
    /// The body template a level builds for `item` ("" for PLAYER).
    static const char* template_for(const ItemRecord& item);

  private:
    static std::string join_or(const std::vector<std::string>& words);
};

}  // namespace kv
