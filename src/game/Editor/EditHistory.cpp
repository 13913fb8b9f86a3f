/*
 * Keeps the snapshots in one list with an index on the current one; undo and redo just move the
 * index, and recording cuts off everything after it.
 */
#include "game/Editor/EditHistory.h"

namespace kv {

void EditHistory::reset(std::string snapshot) {
    snapshots_.assign(1, std::move(snapshot));
    index_ = 0;
}

bool EditHistory::record(std::string snapshot) {
    if (snapshot == current()) {
        return false;
    }
    // With five snapshots and two undos index_ is 2: entries 0 to 2 stay and the new one becomes
    // 3.
    snapshots_.resize(index_ + 1);
    snapshots_.push_back(std::move(snapshot));
    // The extra one is the state before the oldest step, so 200 steps need 201 snapshots.
    if (snapshots_.size() > MAX_STEPS + 1) {
        snapshots_.erase(snapshots_.begin());
    }
    index_ = snapshots_.size() - 1;
    return true;
}

std::optional<std::string> EditHistory::undo() {
    if (!can_undo()) {
        return std::nullopt;
    }
    return snapshots_[--index_];
}

std::optional<std::string> EditHistory::redo() {
    if (!can_redo()) {
        return std::nullopt;
    }
    return snapshots_[++index_];
}

}  // namespace kv
