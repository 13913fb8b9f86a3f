#pragma once

#include <sigc++/sigc++.h>
#include <cstdint>

#include "engine/scene/NodeId.h"

namespace kv {

/// A one-shot timer owned by the SceneTree (`SceneTree::create_timer`): emits
/// `timeout` once, `time_left` seconds later, then the tree drops it. Ticks in the
/// Timers phase, from the frame after the one it was created in (so 0.5 s at 60 Hz is
/// exactly 30 frames later). By default it runs while the tree is paused; created with
/// `process_while_paused = false` it holds still during a pause. A timer created for
/// an owner node follows that node's pause instead, and is dropped without firing
/// when the owner is freed. Keep the returned shared_ptr only as long as needed.
class SceneTreeTimer {
  public:
    SceneTreeTimer(double seconds, bool process_while_paused, NodeId owner = {},
                   std::uint64_t created_frame = 0)
        : time_left_(seconds > 0.0 ? seconds : 0.0),  // NaN and negatives fire next frame
          process_while_paused_(process_while_paused),
          owner_(owner),
          created_frame_(created_frame) {}

    double get_time_left() const { return time_left_; }
    void set_time_left(double seconds) { time_left_ = seconds > 0.0 ? seconds : 0.0; }
    bool is_process_while_paused() const { return process_while_paused_; }
    /// The node this timer follows (invalid for a plain tree timer).
    NodeId get_owner() const { return owner_; }
    /// True once it has fired or been dropped.
    bool is_done() const { return done_; }
    /// Drops the timer without firing.
    void cancel() { done_ = true; }

    sigc::signal<void()> timeout;

  private:
    friend class SceneTree;

    double time_left_;
    bool process_while_paused_;
    NodeId owner_;
    std::uint64_t created_frame_;
    bool done_ = false;
};

}  // namespace kv
