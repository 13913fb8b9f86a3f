/*
 * Drives a tree of nodes frame by frame. step splits a frame into parts, and advance takes each
 * part through input, processing, physics, timers, tweens and queued work before step draws once.
 * Walks go over copied lists of NodeIds and resolve each one just before use, because a handler
 * may free, move or add nodes on the way. The cached node order, the scratch buffer and the
 * physics accumulator are shared by these walks and carried from frame to frame.
 */
#include "engine/scene/SceneTree.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"

namespace kv {

namespace {

// The limit covers all steps of one frame together, not each step.
constexpr int MAX_PHYSICS_TICKS_PER_FRAME = 8;
// Frames longer than this run as several steps (a 10 fps frame as five of 1/50 s).
constexpr double LONGEST_STEP = 1.0 / 50.0;
constexpr int MAX_STEPS_PER_FRAME = 8;

// Appends the node before its children, which gives the pre-order that the walks rely on.
void collect(Node* n, std::vector<Node*>& out) {
    out.push_back(n);
    for (int i = 0; i < n->get_child_count(); ++i) {
        collect(n->get_child(i), out);
    }
}

std::vector<Node*> resolve_all(const std::vector<NodeId>& ids) {
    std::vector<Node*> out;
    out.reserve(ids.size());
    for (NodeId id : ids) {
        if (Node* n = id.resolve()) {
            out.push_back(n);
        }
    }
    return out;
}

}  // namespace

SceneTree::SceneTree() : root_(std::make_unique<Node>("root")) {
    // Runs in the constructor body, when the other members already exist for the root to use.
    root_->propagate_enter_tree(this);
    root_->propagate_ready();
}

SceneTree::~SceneTree() {
    // The exit pass comes first, while the nodes and the tree are still whole.
    root_->propagate_exit_tree();
    root_.reset();
    // Anything queued for nodes that died with the tree is dropped.
    flush_deferred_and_frees();
}

void SceneTree::set_physics_ticks_per_second(int hz) {
    // At least 1, since get_physics_step divides by this value.
    physics_hz_ = std::max(1, hz);
}

void SceneTree::set_design_size(Vec2 size) {
    if (size == design_size_) {
        return;
    }
    design_size_ = size;
    screen_resized.emit();
}

// Rebuilds the three lists only after invalidate_order. The returned reference points at order_
// itself, which a later rebuild overwrites, so a walk that calls handlers must copy the list
// first.
const SceneTree::NodeOrder& SceneTree::node_order() const {
    if (order_valid_) {
        return order_;
    }
    std::vector<Node*> nodes;
    collect(root_.get(), nodes);
    order_.all.clear();
    order_.process.clear();
    order_.physics.clear();
    for (Node* n : nodes) {
        order_.all.push_back(n->get_id());
        if (n->process_) {
            order_.process.push_back(n->get_id());
        }
        if (n->physics_process_) {
            order_.physics.push_back(n->get_id());
        }
    }
    order_valid_ = true;
    return order_;
}

std::vector<Node*> SceneTree::all_nodes() const {
    return resolve_all(node_order().all);
}

std::vector<Node*> SceneTree::get_nodes_in_group(const std::string& group) const {
    std::vector<Node*> out;
    for (NodeId id : node_order().all) {
        Node* n = id.resolve();
        if (n && n->is_in_group(group)) {
            out.push_back(n);
        }
    }
    return out;
}

void SceneTree::call_group(const std::string& group, const std::function<void(Node*)>& fn) {
    // Ids are gathered before the first call, because fn may free nodes further along and leave
    // their raw pointers dangling.
    std::vector<NodeId> ids;
    for (Node* n : get_nodes_in_group(group)) {
        ids.push_back(n->get_id());
    }
    for (NodeId id : ids) {
        if (Node* n = id.resolve()) {
            fn(n);
        }
    }
}

void SceneTree::push_input(const InputEvent& event) {
    pending_input_.push_back(event);
}

void SceneTree::dispatch_input(InputEvent& event) {
    // The input state takes in the event before the handlers run, so it is updated even when a
    // node marks the event handled.
    input_state_.feed(event, frame_);
    // Reverse tree order: later siblings and children before their parents.
    const std::vector<NodeId>& all = node_order().all;
    const std::vector<NodeId> order(all.rbegin(), all.rend());
    for (NodeId id : order) {
        if (event.handled) {
            return;
        }
        Node* n = id.resolve();
        // The list was copied before the handlers ran, so the node may since have left this tree,
        // dropped its flag or stopped processing.
        if (n && n->tree_ == this && n->process_input_ && n->can_process()) {
            n->_input(event);
        }
    }
    if (event.handled) {
        return;
    }
    if (gui_input_hook && gui_input_hook(event)) {
        event.handled = true;
        return;
    }
    for (NodeId id : order) {
        if (event.handled) {
            return;
        }
        Node* n = id.resolve();
        if (n && n->tree_ == this && n->process_unhandled_input_ && n->can_process()) {
            n->_unhandled_input(event);
        }
    }
}

void SceneTree::step(double frame_delta) {
    // A slow frame runs as several shorter steps and is drawn once: per-frame feedback,
    // such as a camera easing toward a point that itself moves with the camera, then
    // settles as it does at a steady frame rate instead of overshooting further each frame.
    const int steps = std::clamp(static_cast<int>(std::ceil(frame_delta / LONGEST_STEP - 1e-9)), 1,
                                 MAX_STEPS_PER_FRAME);
    // A 0.1 s frame gives 5 parts of 0.02 s. One of 0.4 s would need 20, so it is held to 8 parts
    // of 0.05 s. A zero delta still runs one step.
    const double part = frame_delta / steps;
    int ticks = 0;
    for (int i = 0; i < steps; ++i) {
        advance(part, ticks);
    }
    // Both conditions matter: a frame that needed exactly eight ticks keeps its remainder of less
    // than one tick.
    if (ticks == MAX_PHYSICS_TICKS_PER_FRAME && accumulator_ >= get_physics_step()) {
        accumulator_ = 0.0;  // too far behind: drop the backlog rather than spiral
    }
    // The tolerance in advance can run a tick slightly early and leave a tiny negative remainder,
    // which would make the interpolation fraction negative.
    accumulator_ = std::max(accumulator_, 0.0);
    if (draw_hook) {
        draw_hook(*this);
    }
    ++frames_drawn_;
    frame_drawn.emit();
}

void SceneTree::advance(double delta, int& ticks) {
    // Counted up first, so input and timers created during this step carry its number.
    ++frame_;
    input_state_.set_frame(frame_);

    while (!pending_input_.empty()) {
        // Taken off the queue before dispatch; an event that a handler pushes is then handled in
        // this same loop.
        InputEvent e = pending_input_.front();
        pending_input_.pop_front();
        dispatch_input(e);
    }

    process_frame.emit();
    {
        // A copy: handlers may add, move or free nodes.
        std::vector<NodeId> ids = take_scratch(node_order().process);
        for (NodeId id : ids) {
            Node* n = id.resolve();
            if (n && n->tree_ == this && n->process_ && n->can_process()) {
                n->_process(delta);
            }
        }
        // Hands the buffer back so that the next walk can reuse its capacity.
        scratch_ = std::move(ids);
    }

    const double tick = get_physics_step();
    // What is left carries over: at 60 Hz a 0.02 s step runs one tick and leaves about 0.0033 s
    // for the next.
    accumulator_ += delta;
    // The epsilon keeps 1/60 s frames at exactly one tick despite rounding.
    while (accumulator_ + 1e-9 >= tick && ticks < MAX_PHYSICS_TICKS_PER_FRAME) {
        physics_tick();
        accumulator_ -= tick;
        ++ticks;
    }

    run_tickers(TickPhase::Timers, delta);
    tick_scene_timers(delta);
    run_tickers(TickPhase::Tweens, delta);
    flush_deferred_and_frees();
}

void SceneTree::physics_tick() {
    ++physics_ticks_;
    physics_frame.emit();
    const double tick = get_physics_step();
    // The order is read after the signal, so changes made by its handlers count in this tick.
    std::vector<NodeId> ids = take_scratch(node_order().physics);
    for (NodeId id : ids) {
        Node* n = id.resolve();
        if (n && n->tree_ == this && n->physics_process_ && n->can_process()) {
            n->_physics_process(tick);
        }
    }
    scratch_ = std::move(ids);
    run_tickers(TickPhase::AfterPhysicsTick, tick);
}

void SceneTree::register_ticker(TickPhase phase, Node* node) {
    if (!node) {
        return;
    }
    // The phase and id together form the key: a repeated registration is ignored, but one node may
    // be registered for several phases.
    auto entry = std::make_pair(phase, node->get_id());
    if (std::find(tickers_.begin(), tickers_.end(), entry) == tickers_.end()) {
        tickers_.push_back(entry);
    }
}

void SceneTree::unregister_ticker(TickPhase phase, Node* node) {
    if (!node) {
        return;
    }
    auto entry = std::make_pair(phase, node->get_id());
    tickers_.erase(std::remove(tickers_.begin(), tickers_.end(), entry), tickers_.end());
}

// Collects the matching ids first, since _tick may change tickers_. A node unregistered during the
// walk is still called in it. Pausing isn't checked here, so _tick is called on paused nodes too.
void SceneTree::run_tickers(TickPhase phase, double delta) {
    std::vector<NodeId> ids = take_scratch({});
    for (const auto& [p, id] : tickers_) {
        if (p == phase) {
            ids.push_back(id);
        }
    }
    for (NodeId id : ids) {
        if (Node* n = id.resolve(); n && n->tree_ == this) {
            n->_tick(phase, delta);
        }
    }
    scratch_ = std::move(ids);
}

std::size_t SceneTree::next_service_number() {
    // The counter is shared by all trees, so a service type has the same slot number in each of
    // them.
    static std::atomic<std::size_t> next{0};
    return next++;
}

std::vector<NodeId> SceneTree::take_scratch(const std::vector<NodeId>& from) {
    // The walks of a frame reuse one buffer; a walk started inside another (a handler
    // stepping the tree) finds it taken and gets a new one.
    std::vector<NodeId> ids = std::move(scratch_);
    // A moved-from vector has no guaranteed content, so it is explicitly emptied.
    scratch_ = {};
    ids.assign(from.begin(), from.end());
    return ids;
}

void SceneTree::set_paused(bool paused) {
    // Pausing twice must not restart paused_since_msec_, or the time paused so far would be lost.
    if (paused == paused_) {
        return;
    }
    const std::uint64_t now = Clock::current().ticks_msec();
    if (paused) {
        paused_since_msec_ = now;
    } else {
        paused_total_msec_ += now - paused_since_msec_;
    }
    paused_ = paused;
}

std::uint64_t SceneTree::unpaused_ticks_msec() const {
    const std::uint64_t now = Clock::current().ticks_msec();
    // With the clock at 10000, 2000 ms of earlier pauses and a pause begun at 9000, the result is
    // 7000. It stands still during a pause because both now and paused_now grow.
    const std::uint64_t paused_now = paused_ ? now - paused_since_msec_ : 0;
    return now - paused_total_msec_ - paused_now;
}

std::shared_ptr<SceneTreeTimer> SceneTree::create_timer(double seconds, bool process_while_paused) {
    auto timer = std::make_shared<SceneTreeTimer>(seconds, process_while_paused, NodeId{}, frame_);
    scene_timers_.push_back(timer);
    return timer;
}

std::shared_ptr<SceneTreeTimer> SceneTree::create_timer(Node& owner, double seconds) {
    auto timer = std::make_shared<SceneTreeTimer>(seconds, false, owner.get_id(), frame_);
    scene_timers_.push_back(timer);
    return timer;
}

void SceneTree::tick_scene_timers(double delta) {
    // Careful: a timeout handler may create timers; walk a copy.
    std::vector<std::shared_ptr<SceneTreeTimer>> timers = scene_timers_;
    for (const auto& timer : timers) {
        // A timer made during this step is skipped, so it isn't charged for time that passed
        // before it existed.
        if (timer->done_ || timer->created_frame_ == frame_) {
            continue;
        }
        // An owned timer follows its owner alone; paused_ is consulted directly only for timers
        // without one.
        if (timer->owner_.is_valid()) {
            Node* owner = timer->owner_.resolve();
            if (!owner || owner->tree_ != this) {
                timer->done_ = true;
                continue;
            }
            if (!owner->can_process()) {
                continue;
            }
        } else if (paused_ && !timer->process_while_paused_) {
            continue;
        }
        timer->time_left_ -= delta;
        if (timer->time_left_ <= 1e-9) {
            timer->time_left_ = 0.0;
            // Marked before the signal, so a handler that steps the tree can't make it fire again.
            timer->done_ = true;
            timer->timeout.emit();
        }
    }
    // Works on the live list, which keeps timers that handlers have just added.
    std::erase_if(scene_timers_, [](const auto& t) { return t->done_; });
}

void SceneTree::forget_node(Node* node) {
    invalidate_order();
    NodeId id = node->get_id();
    // Drops the node's registrations in every phase; listeners are told last, once the tree's own
    // records no longer hold it.
    tickers_.erase(std::remove_if(tickers_.begin(), tickers_.end(),
                                  [&](const auto& e) { return e.second == id; }),
                   tickers_.end());
    node_removed.emit(node);
}

void SceneTree::defer(NodeId owner, std::function<void()> fn) {
    deferred_.push_back({owner, std::move(fn)});
}

void SceneTree::queue_delete(Node* node) {
    // Stores the id, so a node queued twice or freed earlier simply fails to resolve at the flush.
    frees_.push_back(node->get_id());
}

void SceneTree::flush_deferred_and_frees() {
    // Calls queued while flushing run in the same flush; a runaway chain is cut off.
    auto& q = deferred_;
    // When the guard runs out, the remaining calls stay queued for the next flush.
    for (int guard = 0; !q.empty() && guard < 100000; ++guard) {
        // Moved out and popped before it runs, because the call may itself add to the queue.
        DeferredCall call = std::move(q.front());
        q.pop_front();
        if (call.owner.is_valid() && !call.owner.resolve()) {
            continue;
        }
        call.fn();
    }
    auto& dq = frees_;
    while (!dq.empty()) {
        std::vector<NodeId> batch;
        // Swapping empties the queue, so frees requested while this batch is destroyed form the
        // next batch.
        batch.swap(dq);
        for (NodeId id : batch) {
            Node* n = id.resolve();
            if (!n) {
                continue;  // freed already, e.g. with its parent
            }
            if (Node* parent = n->get_parent()) {
                // remove_child passes ownership here, and the reset then destroys the node with
                // what it owns.
                std::unique_ptr<Node> owned = parent->remove_child(n);
                owned.reset();
            }
            // A queued node without a parent belongs to whoever holds it.
        }
    }
}

}  // namespace kv
