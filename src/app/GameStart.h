#pragma once

#include <string>

#include "app/AppOptions.h"

namespace kv {

class SceneTree;

/// Puts the game into a fresh tree: the templates, then Global (which reads the save
/// file and fits the drawing area), Ads and UIHandler, which shows the home screen at
/// the end of the first frame. With `--level FILE` the tree starts on that one level
/// instead, as the root child "Level".
class GameStart {
  public:
    /// False, with a one-line `error`, when the level asked for cannot be played.
    static bool start(SceneTree& tree, const AppOptions& options, std::string& error);
};

}  // namespace kv
