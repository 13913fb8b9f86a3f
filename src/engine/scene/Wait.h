#pragma once

#include <sigc++/sigc++.h>
#include <coroutine>
#include <functional>
#include <memory>
#include <optional>
#include <tuple>
#include <type_traits>

#include "engine/core/Signals.h"
#include "engine/scene/Coroutine.h"
#include "engine/scene/Node.h"

namespace kv {

/// Awaitables for Coroutine (see Coroutine.h). Each names its owner node; a wait whose
/// owner is freed, or that is started on a node outside a tree (logged), never resumes.
///
/// - `co_await next_frame(node)`: resumes at the start of the next frame's process phase
///   (after that frame's input), also while the tree is paused. Never in the frame it was
///   started in, even when started from an input handler: a frame is drawn in between.
/// - `co_await seconds(node, s)`: resumes in the Timers phase once `s` seconds have run;
///   the time follows the owner's pause (it holds still while the owner cannot process)
///   unless `process_while_paused`.
/// - `co_await signal(node, sig)`: resumes inside the next emission of `sig` and yields
///   its arguments (nothing, the one value, or a tuple). If the emitter is freed first,
///   the wait ends without resuming.
class NextFrameWait {
  public:
    explicit NextFrameWait(Node& owner) : owner_(&owner) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle);
    void await_resume() const noexcept {}

  private:
    Node* owner_;
};

/// See NextFrameWait.
class SecondsWait {
  public:
    SecondsWait(Node& owner, double seconds, bool process_while_paused)
        : owner_(&owner), seconds_(seconds), process_while_paused_(process_while_paused) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle);
    void await_resume() const noexcept {}

  private:
    Node* owner_;
    double seconds_;
    bool process_while_paused_;
};

/// See NextFrameWait.
template <class... A>
class SignalWait {
  public:
    using Values = std::tuple<std::decay_t<A>...>;

    SignalWait(Node& owner, sigc::signal<void(A...)>& signal) : owner_(&owner), signal_(&signal) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle) {
        auto frame = std::make_shared<SuspendedCoroutine>(handle, owner_->get_id());
        SignalWait* self = this;  // lives in the frame, which `frame` keeps until resumed
        connect_once(*signal_, *owner_, [frame, self](A... args) {
            self->values_.emplace(args...);
            frame->resume();
        });
    }
    auto await_resume() {
        if constexpr (sizeof...(A) == 0) {
            return;
        } else if constexpr (sizeof...(A) == 1) {
            return std::get<0>(std::move(*values_));
        } else {
            return std::move(*values_);
        }
    }

  private:
    Node* owner_;
    sigc::signal<void(A...)>* signal_;
    std::optional<Values> values_;
};

/// Callback forms of the same waits, for code that is not a coroutine. `fn` never runs
/// once `owner` is freed; outside a tree the call is dropped with a log line.
/// Runs `fn` when next_frame would resume.
void on_next_frame(Node& owner, std::function<void()> fn);
/// Runs `fn` right after the `frames`-th frame drawn from now has been drawn (the frame
/// being run counts as the first): for work that must see what is on the screen, such as
/// a capture, whatever the frame rate (a slow frame runs several frame numbers, drawn once).
void on_frames_drawn(Node& owner, int frames, std::function<void()> fn);
/// Runs `fn` when seconds(owner, s, process_while_paused) would resume.
void after_seconds(Node& owner, double s, std::function<void()> fn,
                   bool process_while_paused = false);

/// Waits for the next frame.
inline NextFrameWait next_frame(Node& owner) {
    return NextFrameWait(owner);
}

/// Waits `s` seconds of the owner's time.
inline SecondsWait seconds(Node& owner, double s, bool process_while_paused = false) {
    return SecondsWait(owner, s, process_while_paused);
}

/// Waits for the next emission of `sig`.
template <class... A>
SignalWait<A...> signal(Node& owner, sigc::signal<void(A...)>& sig) {
    return SignalWait<A...>(owner, sig);
}

}  // namespace kv
