#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/Documents/LevelDocument.h"
#include "game/Levels/LevelLinter.h"
#include "game/Levels/LevelSolver.h"

namespace kv::cli {

/// The levels table of assets/levels/README.md: one row per built-in level
/// with its idea (the document's name), its mechanics (from its items) and
/// what the solver and the linter measured. The table sits between two marker comments, so
/// regenerating it leaves the rest of the page alone.
class LevelTable {
  public:
    static constexpr const char* BEGIN_MARKER =
        "<!-- levels table: written by kelvora-cli solve --table -->";
    static constexpr const char* END_MARKER = "<!-- end of levels table -->";

    struct Entry {
        std::string group;
        std::string level;
        std::string file;
    };
    struct Row {
        std::string group;
        std::string level;
        std::string idea;
        std::string mechanics;
        std::int64_t stars = 0;
        double win_share = 0.0;
        double three_star_share = 0.0;
        /// What the linter measured, when it could.
        std::optional<LevelLint> lint;
    };

    /// Every `dir`/<group>/<level>.json whose two names are decimal numbers,
    /// by group and then level, in numeric order.
    static std::vector<Entry> built_in_levels(const std::string& dir);
    /// The kinds of things a level holds, in a fixed order ("black hole, power").
    static std::string mechanics(const LevelDocument& document);
    static Row row(const Entry& entry, const LevelDocument& document, const SolveResult& result,
                   std::optional<LevelLint> lint = std::nullopt);
    static std::string markdown(const std::vector<Row>& rows);
    /// Replaces the table between the markers of `readme` (appending it with
    /// its markers when they are missing); false with `error` when the file
    /// cannot be read or written.
    static bool write_into(const std::string& readme, const std::string& table, std::string& error);
};

}  // namespace kv::cli
