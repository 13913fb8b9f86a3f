/*
 * Turns created-level document items into live levels in two stages: LevelDocumentReader reads the
 * items, then LevelBuilder makes the bodies. Both whole-level overloads share one build path,
 * while the third adds to a level that already exists. Each conversion overwrites the stored error
 * and warnings, so read them before the next call.
 */
#include "game/Utils/Editor.h"

#include "engine/core/Log.h"
#include "engine/scene/Templates.h"
#include "game/Levels/Level.h"
#include "game/Utils/LevelDocumentReader.h"

namespace kv {

namespace {

std::unique_ptr<Level> created_level_root() {
    if (Templates::has("Levels/PlayerCreatedLevel")) {
        // A template that yields no Level falls through to the plain one below.
        if (auto root = Templates::instantiate_as<Level>("Levels/PlayerCreatedLevel")) {
            return root;
        }
    }
    return std::make_unique<Level>();
}

}  // namespace

std::unique_ptr<Level> Editor::build(const LevelDocumentResult& read) {
    last_error_.clear();
    // Stored before the check, so a failed read still reports its notes.
    last_warnings_ = read.warnings;
    if (!read.ok()) {
        last_error_ = read.error;
        log_warn("created level not playable: {}", last_error_);
        return nullptr;
    }
    LevelBuildResult built = LevelBuilder::build(
        *read.document, make_created_level ? make_created_level : created_level_root);
    last_warnings_.insert(last_warnings_.end(), built.warnings.begin(), built.warnings.end());
    if (!built.ok()) {
        last_error_ = built.error;
        log_warn("created level not playable: {}", last_error_);
    }
    // A member is not moved implicitly on return, and a unique_ptr cannot be copied.
    return std::move(built.level);
}

std::unique_ptr<Level> Editor::dict_to_level(const nlohmann::json& items) {
    return build(LevelDocumentReader::from_items(items));
}

std::unique_ptr<Level> Editor::dict_to_level(const nlohmann::ordered_json& items) {
    return build(LevelDocumentReader::from_items(items));
}

bool Editor::dict_to_level(const nlohmann::ordered_json& items, Node& parent, Level& level) {
    // Items joining a level one parent at a time: a system's members carry no
    // start point or target of their own.
    LevelDocumentResult read = LevelDocumentReader::from_fragment(items, &parent != &level);
    last_error_.clear();
    last_warnings_ = read.warnings;
    if (!read.ok()) {
        last_error_ = read.error;
        return false;
    }
    return LevelBuilder::add_items(read.document->items, parent, level, last_error_);
}

}  // namespace kv
