/*
 * Counts a node's wait time down in the Timers phase and emits timeout at zero. start() loads the
 * countdown and records the current frame, then _tick() subtracts the delta of later frames and
 * either stops or reloads.
 */
#include "engine/scene/Timer.h"

#include "engine/core/Log.h"
#include "engine/scene/SceneTree.h"

namespace kv {

void Timer::set_wait_time(double seconds) {
    if (!(seconds > 0.0)) {
        log_warn("Timer '{}': wait time {} refused, keeping {}", get_name(), seconds, wait_time_);
        return;
    }
    wait_time_ = seconds;
}

void Timer::start(double seconds) {
    if (seconds > 0.0) {
        wait_time_ = seconds;
    }
    time_left_ = wait_time_;
    running_ = true;
    started_frame_ = 0;
    if (SceneTree* tree = get_tree()) {
        started_frame_ = tree->get_frame();
        tree->register_ticker(TickPhase::Timers, this);  // in case _enter_tree was overridden
    }
}

void Timer::stop() {
    running_ = false;
    time_left_ = 0.0;
}

void Timer::_enter_tree() {
    get_tree()->register_ticker(TickPhase::Timers, this);
}

void Timer::_ready() {
    if (autostart_) {
        start();
    }
}

void Timer::_tick(TickPhase phase, double delta) {
    if (phase != TickPhase::Timers || !running_ || paused_ || !can_process() ||
        started_frame_ == get_tree()->get_frame()) {
        return;
    }
    time_left_ -= delta;
    // The tolerance absorbs rounding left by repeated subtraction, which could otherwise delay the
    // timeout by a frame.
    if (time_left_ > 1e-9) {
        return;
    }
    if (one_shot_) {
        stop();
    } else {
        // Keeps the overshoot: a 0.5 s wait that ended at -0.1 restarts at 0.4. At -0.7 the sum is
        // still -0.2, so it reloads to 0.5.
        time_left_ += wait_time_;
        if (time_left_ <= 0.0) {
            time_left_ = wait_time_;  // far behind: fire once now, not in a burst
        }
    }
    timeout.emit();
}

}  // namespace kv
