#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/Documents/LevelDocument.h"
#include "game/Levels/Level.h"

namespace kv {

class Node;

/// What building a level gave: the level (not yet in a tree), or an error.
struct LevelBuildResult {
    std::unique_ptr<Level> level;
    std::string error;
    std::vector<std::string> warnings;

    bool ok() const { return level != nullptr; }
};

/// The one road from a level document to a playable level, for built-in and
/// created levels alike. Items become the bodies of their templates
/// ("Massive/Planet", "StarGate/StarGateEntry", …) under the level root, in
/// document order; a system is added before its members, so the members are
/// its first children (centre, orbiter 1, orbiter 2). Black holes get their
/// mass before the anti-matter flag, which leaves an anti-matter hole with
/// the negative of the stored mass. Only systems take the stored "rotation".
/// The level's `restart_factory` rebuilds it from the same document.
class LevelBuilder {
  public:
    /// Makes the empty root (a Level or a variant of it).
    using RootFactory = std::function<std::unique_ptr<Level>()>;

    /// Builds `document` on a root from `make_root` (default: a created-level
    /// root for documents with an "id" when that template exists, else Level).
    static LevelBuildResult build(const LevelDocument& document, RootFactory make_root = {});
    /// Reads, validates and builds JSON text.
    static LevelBuildResult build_from_text(std::string_view text, RootFactory make_root = {});
    /// Reads, validates and builds a file.
    static LevelBuildResult build_from_file(const std::string& path, RootFactory make_root = {});
    /// A level template: each call builds a fresh level from a copy of `document`.
    static Level::Factory make_factory(LevelDocument document, RootFactory make_root = {});

    /// Adds `items` under `parent` (the level or a system) as bodies of `level`.
    /// Returns false, with `error` set, when a name clashes with a part the
    /// parent already has.
    static bool add_items(const std::vector<ItemRecord>& items, Node& parent, Level& level,
                          std::string& error);

    /// Registers a level template "Levels/<group>/<level>" for every document
    /// `dir`/<group>/<level>.json whose two names are decimal numbers. Each is
    /// read once now; a document that does not read is logged and skipped (one
    /// that reads is built when played). Returns the number registered.
    static int register_level_documents(const std::string& dir);
    /// Registers "Levels/<group>/<level>" for every assets/levels/<group>/<level>.json,
    /// once per process (the game does it before the screen manager starts). Returns
    /// how many there are.
    static int register_built_in_levels();

    /// Template names of each kind ("" for PLAYER, which only moves PlayerPos).
    static const char* template_for(const ItemRecord& item);
};

}  // namespace kv
