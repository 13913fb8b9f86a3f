#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/input/InputEvent.h"

namespace kv {

class SceneTree;

/// Touches read from a file, one JSON object per line:
/// {"frame": 12, "kind": "press", "finger": 0, "x": 360, "y": 640}
/// kind is press, drag or release; finger defaults to 0; x and y are design
/// units. Frames count from 0: an event of frame f is delivered in the input
/// phase of the (f + 1)-th frame run. Malformed lines are logged and skipped;
/// blank lines and lines starting with '#' are ignored.
class ScriptedInput {
  public:
    /// Reads `path`; false when the file cannot be read (logged).
    bool load(const std::string& path);
    /// Parses the file's text (for tests and `load`).
    void parse(const std::string& text, const std::string& source = "input");
    /// Queues the events of `frame` into the tree.
    void feed(SceneTree& tree, long frame);
    std::size_t size() const { return count_; }

  private:
    std::map<long, std::vector<InputEvent>> by_frame_;
    std::map<int, Vec2> last_;
    std::size_t count_ = 0;
};

}  // namespace kv
