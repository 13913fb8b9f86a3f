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
/// units. {"frame": 30, "kind": "key", "key": "H"} presses and releases a key (F1 to
/// F7 or H, the developer tools' keys of debug builds); "Escape" is the back button. Frames count
/// from 0: an event of frame f is delivered in the input phase of the (f + 1)-th frame run.
/// Malformed lines (also a key written twice) are logged and skipped; blank lines and lines
/// starting with '#' are ignored. Like a level document, the script must be a plain file within a
/// size cap.
class ScriptedInput {
  public:
    static constexpr std::size_t MAX_FILE_BYTES = 1 << 20;

    /// Reads `path`. False, with one line naming the file in `error`, when it is not a
    /// readable plain file within the cap, or when it has lines and none is a usable event.
    bool load(const std::string& path, std::string& error);
    /// A malformed line: its number (from 1) and what is wrong with it.
    struct Problem {
        int line = 0;
        std::string why;
    };
    /// Parses the file's text; the problem of each malformed line.
    std::vector<Problem> parse(const std::string& text);
    /// Queues the events of `frame` into the tree.
    void feed(SceneTree& tree, long frame);
    std::size_t size() const { return count_; }

  private:
    std::map<long, std::vector<InputEvent>> by_frame_;
    std::map<int, Vec2> last_;
    std::size_t count_ = 0;
};

}  // namespace kv
