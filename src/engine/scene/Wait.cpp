#include "engine/scene/Wait.h"

#include "engine/core/Log.h"
#include "engine/scene/SceneTree.h"

namespace kv {

namespace {

// Careful: destroys the coroutine that holds the awaiter calling this.
void abandon(std::coroutine_handle<> handle, const Node& owner, const char* what) {
    log_warn("'{}' waits for {} outside a scene tree; the wait is dropped", owner.get_name(), what);
    handle.destroy();
}

}  // namespace

void NextFrameWait::await_suspend(std::coroutine_handle<> handle) {
    SceneTree* tree = owner_->get_tree();
    if (!tree) {
        abandon(handle, *owner_, "the next frame");
        return;
    }
    auto frame = std::make_shared<SuspendedCoroutine>(handle, owner_->get_id());
    // Started during a frame's input phase, the same frame's process_frame must not count:
    // a frame is drawn between the wait and the resumption.
    const std::uint64_t started = tree->get_frame();
    connect_self(tree->process_frame, *owner_, [frame, tree, started](sigc::connection& self) {
        if (tree->get_frame() == started) {
            return;
        }
        auto keep = frame;
        self.disconnect();
        keep->resume();
    });
}

void SecondsWait::await_suspend(std::coroutine_handle<> handle) {
    SceneTree* tree = owner_->get_tree();
    if (!tree) {
        abandon(handle, *owner_, "a time");
        return;
    }
    auto timer = process_while_paused_ ? tree->create_timer(seconds_, true)
                                       : tree->create_timer(*owner_, seconds_);
    auto frame = std::make_shared<SuspendedCoroutine>(handle, owner_->get_id());
    connect_once(timer->timeout, *owner_, [frame] { frame->resume(); });
}

}  // namespace kv
