#pragma once

#include "engine/scene/Node.h"

namespace kv {

/// A countdown node: after `wait_time` seconds of ticking it emits `timeout`, then
/// stops (one-shot) or starts over (repeating). Ticks in the Timers phase of each frame
/// with the frame's delta, and only while `can_process()` — it follows its own pause
/// mode (inherited from its owner by default; set PauseMode::Process to run while
/// paused). Time counts from the frame after start() (0.5 s at 60 Hz fires exactly 30
/// frames later). A repeating timer fires at most once per frame. Times in seconds.
class Timer : public Node {
  public:
    explicit Timer(std::string name = "Timer") : Node(std::move(name)) {}

    /// Period in seconds (> 0; other values are refused with a log line).
    void set_wait_time(double seconds);
    double get_wait_time() const { return wait_time_; }
    void set_one_shot(bool one_shot) { one_shot_ = one_shot; }
    bool is_one_shot() const { return one_shot_; }
    /// Starts by itself when it becomes ready.
    void set_autostart(bool autostart) { autostart_ = autostart; }
    bool has_autostart() const { return autostart_; }

    /// (Re)starts the countdown; `seconds` > 0 also sets the wait time.
    void start(double seconds = -1.0);
    /// Stops without emitting; time_left becomes 0.
    void stop();
    bool is_stopped() const { return !running_; }
    /// Seconds until the next timeout (0 when stopped).
    double get_time_left() const { return running_ ? time_left_ : 0.0; }
    /// Holds the countdown without losing the time left.
    void set_paused(bool paused) { paused_ = paused; }
    bool is_paused() const { return paused_; }

    sigc::signal<void()> timeout;

    /// Derived classes that override these call the base's.
    void _enter_tree() override;
    void _ready() override;
    void _tick(TickPhase phase, double delta) override;

  private:
    double wait_time_ = 1.0;
    double time_left_ = 0.0;
    bool one_shot_ = false;
    bool autostart_ = false;
    bool running_ = false;
    bool paused_ = false;
    std::uint64_t started_frame_ = 0;
};

}  // namespace kv
