#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/io/Json.h"
#include "game/Documents/LevelDocumentReader.h"

namespace kv {

/// A shared level is a playable level: the screenshot a player shares
/// carries the level's document inside the PNG, as a text chunk under
/// KEYWORD, so whoever receives the picture can play or import it. Reading
/// is strict (the picture comes from anyone): the PNG's chunks are checked,
/// the text is capped at a document's size, and the document is read by the
/// same reader as every level file.
class SharedLevel {
  public:
    static constexpr const char* KEYWORD = "kelvora-level";

    /// `png` (a whole PNG file) with `record` inside; nullopt with `error` when
    /// `png` is not a well-formed PNG.
    static std::optional<std::string> embed(std::string_view png, const Json& record,
                                            std::string& error);
    /// Puts `record` into the PNG file at `path`, replacing the file atomically.
    static bool embed_in_file(const std::string& path, const Json& record, std::string& error);
    /// The level document a picture carries, checked; one clear error otherwise
    /// ("the picture holds no level", a damaged chunk, a refused document).
    static LevelDocumentResult extract(std::string_view png);
};

}  // namespace kv
