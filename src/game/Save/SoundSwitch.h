#pragma once

namespace kv {

class Node;

/// The sound setting as the bodies below the game flow ask for it: the game flow
/// (Global, a child of the tree's root) answers from the save, without it knowing them.
class SoundSwitch {
  public:
    virtual ~SoundSwitch() = default;
    virtual bool sounds_enabled() const = 0;

    /// The setting of `node`'s tree; on where no switch runs (tools, bare-level tests).
    static bool sounds_on(const Node& node);
};

}  // namespace kv
