#pragma once

#include <string>
#include <vector>

#include "game/UI/IntroCard.h"

namespace kv {

class Level;
class Node;

/// The first meeting with each mechanic: which mechanics a level holds, and the card that
/// introduces those the player has not met yet (remembered in the save, shown once).
class MechanicIntros {
  public:
    /// Every mechanic's page, in the order a card shows them.
    static const std::vector<IntroCard::Page>& pages();
    /// Keys of the mechanics found under `root`, in the order of `pages()`.
    static std::vector<std::string> met_in(const Node& root);
    /// Adds the card for the built-in level's mechanics that the save has not seen yet
    /// to the level's "UI"; nullptr when there is none to show, for created levels and
    /// without a game flow (tools).
    static IntroCard* offer(Level& level);
};

}  // namespace kv
