#pragma once

#include <string>
#include <vector>

#include "engine/io/Json.h"

namespace kv {

class Editor;
class GameState;
struct LevelDocument;
class Node;
class Node2D;
class Random;

/// Opens the editor's level onto the canvas: a level from outside is first kept as a new
/// created level, then the stored level is loaded; a fresh level (or one that cannot be
/// opened) starts with the start point and the target planet.
class LevelOpener {
  public:
    LevelOpener(Editor& reader, Node2D& items) : reader_(reader), items_(items) {}

    /// Fills `level_id` and `level_dict` (an empty object for a fresh level) and the canvas;
    /// the messages to show, in order. `store` may be null (nothing is stored then).
    std::vector<std::string> open(GameState* store, const LevelDocument* to_import, Random& random,
                                  std::string& level_id, Json& level_dict);

    /// Keeps the level a shared picture at `path` carries as a new created level and opens
    /// it from `screen`; false with one clear `error` when it cannot.
    static bool import_picture(const Node& screen, GameState* store, const std::string& path,
                               Random& random, std::string& error);

  private:
    void place_new_level();

    Editor& reader_;
    Node2D& items_;
};

}  // namespace kv
