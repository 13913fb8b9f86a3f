#pragma once

#include <coroutine>
#include <exception>
#include <utility>

#include "engine/scene/NodeId.h"

namespace kv {

/// Return type of a fire-and-forget coroutine run by a node:
///
///     Coroutine Level::open() {
///         co_await next_frame(*this);
///         co_await seconds(*this, 0.5);
///         bool resume_here = co_await signal(*this, popup->resume);
///         ...
///     }
///
/// It starts at once and runs until its first co_await; each wait names the node that
/// owns it. While suspended, the coroutine belongs to what it waits on. If the owner is
/// freed (or the signal's emitter, or the tree) before the wait ends, the coroutine is
/// destroyed without resuming; its locals are destroyed then, so they must not point at
/// nodes they touch on destruction. Exceptions are not supported (they terminate).
/// Write coroutines as member or free functions: a capturing lambda's captures die with
/// the lambda object, long before the coroutine resumes.
class Coroutine {
  public:
    struct promise_type {
        Coroutine get_return_object() noexcept { return {}; }
        std::suspend_never initial_suspend() noexcept { return {}; }
        std::suspend_never final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { std::terminate(); }
    };
};

/// Holds a suspended coroutine until its wait ends: `resume()` continues it when the
/// owner still lives and destroys it otherwise; dropping it unresumed destroys it.
class SuspendedCoroutine {
  public:
    SuspendedCoroutine(std::coroutine_handle<> handle, NodeId owner)
        : handle_(handle), owner_(owner) {}
    ~SuspendedCoroutine() {
        if (auto h = std::exchange(handle_, {})) {
            h.destroy();
        }
    }
    SuspendedCoroutine(const SuspendedCoroutine&) = delete;
    SuspendedCoroutine& operator=(const SuspendedCoroutine&) = delete;

    /// Resumes (owner alive) or destroys (owner freed) the coroutine; only the first call acts.
    void resume() {
        auto h = std::exchange(handle_, {});
        if (!h) {
            return;
        }
        if (owner_.resolve()) {
            h.resume();
        } else {
            h.destroy();
        }
    }

  private:
    std::coroutine_handle<> handle_;
    NodeId owner_;
};

}  // namespace kv
