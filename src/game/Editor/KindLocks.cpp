/*
 * Copies the save's unlocked group names once, at construction; is_open asks only that copy, so
 * later unlocks need a new KindLocks.
 */
#include "game/Editor/KindLocks.h"

#include <algorithm>

#include "game/Global/Global.h"

namespace kv {

KindLocks::KindLocks(const Node& node) {
    if (Global* global = Global::of(node)) {
        for (const auto& key : global->game_state.get_unlocked_levels_group()) {
            if (key.is_string()) {
                unlocked_.push_back(key.get<std::string>());
            }
        }
    }
}

bool KindLocks::is_open(const ItemKinds::Kind& kind) const {
    // A kind with no group is open from the start.
    return *kind.unlock_group == '\0' ||
           std::find(unlocked_.begin(), unlocked_.end(), kind.unlock_group) != unlocked_.end();
}

}  // namespace kv
