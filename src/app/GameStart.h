#pragma once

#include <memory>
#include <string>

#include "app/AppOptions.h"

namespace kv {

class SceneTree;
class Global;

/// Puts the game into a fresh tree: the templates, then Global (which reads the save
/// file and fits the drawing area), Ads and UIHandler, which shows the home screen at
/// the end of the first frame. With `--level FILE` the tree starts on that one level
/// instead, as the root child "Level".
class GameStart {
  public:
    /// Called first thing, before the window opens: makes the Global and starts deriving
    /// its save file's key on a worker, so the costly step overlaps opening the window and
    /// the rest of the start. Nothing (the Global is made by `start`) in the web build.
    /// `saves_refused`, when not empty, says why the game must save nothing (the data
    /// folder's lock could not be had); the game plays on and tells the player.
    static std::unique_ptr<Global> prepare(const std::string& saves_refused);
    /// False, with a one-line `error`, when the level asked for cannot be played. `early`
    /// is what `prepare` made, or nullptr.
    static bool start(SceneTree& tree, const AppOptions& options, std::unique_ptr<Global> early,
                      const std::string& saves_refused, std::string& error);
};

}  // namespace kv
