#pragma once

#include "game/Documents/ItemKinds.h"

namespace kv {

class Node;

/// Which kinds the player may place yet: a kind opens with its unlock group.
class KindLocks {
  public:
    /// Reads the unlocked groups of the save that `node`'s game holds (none outside a game).
    explicit KindLocks(const Node& node);
    bool is_open(const ItemKinds::Kind& kind) const;

  private:
    std::vector<std::string> unlocked_;
};

}  // namespace kv
