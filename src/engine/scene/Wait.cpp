/*
 * Suspends coroutines and defers plain callbacks until a later frame, a number of drawn frames or
 * a timer. Each request connects to a SceneTree or timer signal on behalf of an owner node, to run
 * once. An owner outside a tree has nothing to wait on: the coroutine is destroyed or the callback
 * dropped, and a warning is logged.
 */
#include "engine/scene/Wait.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/scene/SceneTree.h"

namespace kv {

namespace {

// Careful: destroys the coroutine that holds the awaiter calling this.
void abandon(std::coroutine_handle<> handle, const Node& owner, const char* what) {
    log_warn("'{}' waits for {} outside a scene tree; the wait is dropped", owner.get_name(), what);
    handle.destroy();
}

// Calls `fn` at the first process_frame of a later frame than the current one.
void connect_next_frame(SceneTree& tree, Node& owner, std::function<void()> fn) {
    // A request made in frame 10 ignores a process_frame still to come in frame 10 and runs on the
    // first one whose frame number differs.
    const std::uint64_t started = tree.get_frame();
    SceneTree* t = &tree;
    connect_self(tree.process_frame, owner,
                 [fn = std::move(fn), t, started](sigc::connection& self) {
                     if (t->get_frame() == started) {
                         return;
                     }
                     // Disconnecting can destroy this lambda along with its captures, so the
                     // callback is copied to the stack first. It runs after the disconnect, so an
                     // emission it causes does not call it again.
                     auto keep = fn;
                     self.disconnect();
                     keep();
                 });
}

std::shared_ptr<SceneTreeTimer> make_timer(SceneTree& tree, Node& owner, double s,
                                           bool process_while_paused) {
    // The plain tree timer runs through a pause; the owner's timer follows the owner's pause
    // instead.
    return process_while_paused ? tree.create_timer(s, true) : tree.create_timer(owner, s);
}

}  // namespace

void NextFrameWait::await_suspend(std::coroutine_handle<> handle) {
    SceneTree* tree = owner_->get_tree();
    if (!tree) {
        abandon(handle, *owner_, "the next frame");
        // The awaiter went with the coroutine, so no member may be read after abandon().
        return;
    }
    // Started during a frame's input phase, the same frame's process_frame must not count:
    // a frame is drawn between the wait and the resumption.
    auto frame = std::make_shared<SuspendedCoroutine>(handle, owner_->get_id());
    // std::function needs a copyable target; through the shared_ptr, copies of this lambda refer
    // to one SuspendedCoroutine.
    connect_next_frame(*tree, *owner_, [frame] { frame->resume(); });
}

void SecondsWait::await_suspend(std::coroutine_handle<> handle) {
    SceneTree* tree = owner_->get_tree();
    if (!tree) {
        abandon(handle, *owner_, "a time");
        return;
    }
    auto timer = make_timer(*tree, *owner_, seconds_, process_while_paused_);
    auto frame = std::make_shared<SuspendedCoroutine>(handle, owner_->get_id());
    connect_once(timer->timeout, *owner_, [frame] { frame->resume(); });
}

void on_next_frame(Node& owner, std::function<void()> fn) {
    if (SceneTree* tree = owner.get_tree(); tree && fn) {
        connect_next_frame(*tree, owner, std::move(fn));
    } else if (fn) {
        log_warn("'{}' asked for the next frame outside a scene tree; dropped", owner.get_name());
    }
}

void on_frames_drawn(Node& owner, int frames, std::function<void()> fn) {
    SceneTree* tree = owner.get_tree();
    if (!tree || !fn) {
        if (fn) {
            log_warn("'{}' asked for drawn frames outside a scene tree; dropped", owner.get_name());
        }
        return;
    }
    // Zero and negative counts become 1. With 10 frames drawn so far and frames = 3, fn runs once
    // the counter reaches 13.
    const std::uint64_t until =
        tree->get_frames_drawn() + static_cast<std::uint64_t>(std::max(frames, 1));
    SceneTree* t = tree;
    connect_self(tree->frame_drawn, owner, [fn = std::move(fn), t, until](sigc::connection& self) {
        if (t->get_frames_drawn() < until) {
            return;
        }
        auto keep = fn;
        self.disconnect();
        keep();
    });
}

void after_seconds(Node& owner, double s, std::function<void()> fn, bool process_while_paused) {
    if (SceneTree* tree = owner.get_tree(); tree && fn) {
        connect_once(make_timer(*tree, owner, s, process_while_paused)->timeout, owner,
                     std::move(fn));
    } else if (fn) {
        log_warn("'{}' asked for a delay outside a scene tree; dropped", owner.get_name());
    }
}

}  // namespace kv
