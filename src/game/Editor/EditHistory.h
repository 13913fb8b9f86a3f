#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace kv {

/// Undo and redo of editing steps as snapshots of the document items (their
/// JSON text): each step stores what the level looked like after it, so an
/// undo gives back exactly the text before the step and a redo the text
/// after it. Keeps the last MAX_STEPS steps; a new step drops what could be
/// redone. Saving is not a step.
class EditHistory {
  public:
    static constexpr std::size_t MAX_STEPS = 200;

    /// Forgets everything; `snapshot` is the level as it opened.
    void reset(std::string snapshot);
    /// Records `snapshot` as a new step when it differs from the current one.
    bool record(std::string snapshot);
    /// The snapshot before the current step, which becomes current; nothing at the start.
    std::optional<std::string> undo();
    /// The snapshot of the step undone last, which becomes current; nothing at the end.
    std::optional<std::string> redo();
    bool can_undo() const { return index_ > 0; }
    bool can_redo() const { return index_ + 1 < snapshots_.size(); }
    const std::string& current() const { return snapshots_.at(index_); }
    std::size_t size() const { return snapshots_.size(); }

  private:
    std::vector<std::string> snapshots_{std::string()};
    std::size_t index_ = 0;
};

}  // namespace kv
