#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/io/Json.h"
#include "game/Documents/LevelDocument.h"

namespace kv {

/// What reading a level document gave: the document, or one clear error
/// message. Warnings (an unlinked gate entry, say) never stop a load.
struct LevelDocumentResult {
    std::optional<LevelDocument> document;
    std::string error;
    std::vector<std::string> warnings;

    bool ok() const { return document.has_value(); }
};

/// Reads and validates level documents (assets/levels/README.md). Strict:
/// wrong types, unknown keys or kinds, non-finite or out-of-range numbers,
/// a missing start point or target, badly nested systems and oversized
/// input are refused with one message naming the place ("items[2].mass: …").
/// Never throws, and its work is bounded by the caps below.
class LevelDocumentReader {
  public:
    static constexpr std::size_t MAX_FILE_BYTES = 1 << 20;
    static constexpr int MAX_JSON_DEPTH = 16;
    /// Values of the text at every depth: far more than MAX_ITEMS items hold, far fewer than
    /// a megabyte of empty objects would make.
    static constexpr std::size_t MAX_JSON_VALUES = 100000;
    static constexpr std::size_t MAX_ITEMS = 500;  ///< items at every depth together
    static constexpr std::size_t MAX_NAME_LENGTH = 64;
    static constexpr std::size_t MAX_TEXT_LENGTH = 200;
    static constexpr std::size_t MAX_PATH_LENGTH = 256;
    static constexpr std::size_t MAX_TAGS = 8;
    static constexpr std::size_t MAX_SYSTEMS = 50;
    static constexpr double MAX_COORDINATE = 20000.0;
    static constexpr double MAX_ORBIT_RADIUS = 4000.0;  ///< members' coordinates
    static constexpr double MAX_ABS_MASS = 100000.0;
    static constexpr double MAX_ABS_ROTATION = 1000.0;
    static constexpr double MAX_SEMI_AXIS = 20000.0;
    static constexpr double MAX_ABS_VELOCITY_MULTIPLIER = 1000.0;
    static constexpr double MAX_ABS_RADIAL_VELOCITY = 1.0;
    static constexpr double MAX_POWER_FORCE = 100.0;

    /// A document from JSON text.
    static LevelDocumentResult parse(std::string_view text);
    /// A document from parsed JSON (a created-level record from the save file, say).
    static LevelDocumentResult from_json(const Json& json);
    /// A document from only an "items" array (what the editor hands over to play).
    static LevelDocumentResult from_items(const Json& items);
    /// The items of one parent inside a level (a system's members when
    /// `members`): checked item by item, without the start-point and target
    /// rules, and with gate paths left as given for the level they join.
    static LevelDocumentResult from_fragment(const Json& items, bool members);
    /// A document from a file (JSON text, or a shared level's PNG picture); a
    /// missing, unreadable or oversized file is an error.
    static LevelDocumentResult load_file(const std::string& path);

    /// The group tags a document may add to an item.
    static const std::vector<std::string>& allowed_tags();
    /// Names the level root already uses for its own parts; items may not take them.
    static const std::vector<std::string>& reserved_names();
};

}  // namespace kv
