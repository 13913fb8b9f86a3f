#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/Utils/LevelBuilder.h"
#include "game/Utils/LevelDocumentReader.h"

namespace kv {

class Level;
class Node;

/// The created-level conversions. Keeps nothing between calls but the last
/// error. Turning document items into a playable level goes through the
/// shared LevelBuilder, so a created level is built exactly as a built-in one.
class Editor {
  public:
    /// Makes the empty created-level root; default: the "Levels/PlayerCreatedLevel"
    /// template when registered, else a plain Level.
    LevelBuilder::RootFactory make_created_level;

    /// Document items → a playable level, not yet shown; nullptr (with
    /// `last_error`) when the items are not a valid level.
    std::unique_ptr<Level> dict_to_level(const nlohmann::json& items);
    std::unique_ptr<Level> dict_to_level(const nlohmann::ordered_json& items);
    /// Document items → bodies added under `parent` (the level itself, or one of
    /// its systems, for that system's members) of an existing `level`.
    bool dict_to_level(const nlohmann::ordered_json& items, Node& parent, Level& level);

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
