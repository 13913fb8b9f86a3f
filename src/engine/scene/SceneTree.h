#pragma once

#include <sigc++/sigc++.h>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Transform2D.h"
#include "engine/core/Vec2.h"
#include "engine/input/InputEvent.h"
#include "engine/input/InputState.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneTreeTimer.h"

namespace kv {

/// The scene tree: owns the root, runs one frame per `step` in this order:
/// input events → process_frame signal (next-frame waits resume) → process →
/// fixed physics ticks (at most 8) → timers (Timer nodes, then tree timers and
/// timed waits) → tweens and animation players → deferred calls → frees → draw.
/// Physics runs at a fixed rate (60 Hz by default) from an accumulator.
/// Deferred calls and frees are queued per tree; a node outside any tree keeps
/// its queued work until it enters one.
class SceneTree {
  public:
    SceneTree();
    ~SceneTree();
    SceneTree(const SceneTree&) = delete;
    SceneTree& operator=(const SceneTree&) = delete;

    /// The root node, named "root".
    Node* get_root() const { return root_.get(); }

    /// Runs one frame of `frame_delta` seconds and draws it. A frame longer than 1/50 s
    /// runs as several equal steps (each with its own frame number, the queued input
    /// in the first), so the game behaves alike at low and high frame rates.
    void step(double frame_delta);

    // --- input --------------------------------------------------------------
    /// Queues an event for the next frame's input phase.
    void push_input(const InputEvent& event);
    /// Dispatches at once: early stage → controls (gui hook) → late stage.
    void dispatch_input(InputEvent& event);
    const InputState& input() const { return input_state_; }
    /// Controls claim pointer events here (set by the interface layer). Returns
    /// true when a control took the event.
    std::function<bool(InputEvent&)> gui_input_hook;

    // --- pause and time -----------------------------------------------------
    void set_paused(bool paused);
    bool is_paused() const { return paused_; }
    /// The clock's milliseconds less every span the tree stood paused: what game time
    /// that must stand still with the game (a flight's seconds) reads.
    std::uint64_t unpaused_ticks_msec() const;
    std::uint64_t get_frame() const { return frame_; }
    /// Frames drawn so far: a slow frame runs as several steps (several get_frame numbers)
    /// but is drawn once.
    std::uint64_t get_frames_drawn() const { return frames_drawn_; }
    std::uint64_t get_physics_tick_count() const { return physics_ticks_; }
    void set_physics_ticks_per_second(int hz);
    int get_physics_ticks_per_second() const { return physics_hz_; }
    double get_physics_step() const { return 1.0 / physics_hz_; }
    /// Fraction of a physics tick left over in the accumulator.
    double get_physics_interpolation_fraction() const { return accumulator_ * physics_hz_; }

    // --- one-shot timers ------------------------------------------------------
    /// A timer owned by the tree that emits `timeout` once after `seconds`; by default
    /// it also runs while the tree is paused.
    std::shared_ptr<SceneTreeTimer> create_timer(double seconds, bool process_while_paused = true);
    /// A timer that follows `owner`'s pause and is dropped, without firing, once
    /// `owner` is freed or leaves this tree.
    std::shared_ptr<SceneTreeTimer> create_timer(Node& owner, double seconds);

    // --- groups -------------------------------------------------------------
    /// Nodes in `group`, in tree order.
    std::vector<Node*> get_nodes_in_group(const std::string& group) const;
    bool has_group(const std::string& group) const { return !get_nodes_in_group(group).empty(); }
    /// Calls `fn` on each node of the group; nodes freed on the way are skipped.
    void call_group(const std::string& group, const std::function<void(Node*)>& fn);
    /// Every node in tree order (pre-order), root first.
    std::vector<Node*> all_nodes() const;

    // --- deferred work ------------------------------------------------------
    /// Runs `fn` in this frame's deferred phase (or the next one when flushing).
    void call_deferred(std::function<void()> fn) { defer({}, std::move(fn)); }
    /// Queues a call owned by `owner` (skipped if the owner is freed first).
    void defer(NodeId owner, std::function<void()> fn);
    /// Frees `node` at the end of this tree's frame (Node::queue_free).
    void queue_delete(Node* node);
    /// Runs deferred calls, then frees queued nodes (end of every frame).
    void flush_deferred_and_frees();

    // --- tickers (timers, tweens, detection areas) ---------------------------
    /// `node` gets `_tick(phase, delta)` each frame (or each physics tick for
    /// AfterPhysicsTick) until it leaves the tree. Registration order is kept.
    void register_ticker(TickPhase phase, Node* node);
    void unregister_ticker(TickPhase phase, Node* node);

    // --- viewport -----------------------------------------------------------
    /// Size of the visible area in design units (720 × 1280 by default).
    Vec2 get_design_size() const { return design_size_; }
    void set_design_size(Vec2 size);
    /// World (canvas) to viewport transform, written by the current camera.
    const Transform2D& get_canvas_transform() const { return canvas_transform_; }
    void set_canvas_transform(const Transform2D& t) { canvas_transform_ = t; }

    /// Called last in every frame (the renderer draws the tree).
    std::function<void(SceneTree&)> draw_hook;

    // --- notifications ------------------------------------------------------
    sigc::signal<void()> process_frame;  ///< each frame, after input, before process
    sigc::signal<void()> physics_frame;  ///< each physics tick, before the nodes' ticks
    sigc::signal<void()> frame_drawn;    ///< each frame, once the draw hook has drawn it
    sigc::signal<void()> screen_resized;
    sigc::signal<void(Node*)> node_added;
    sigc::signal<void(Node*)> node_removed;

    /// A per-tree object of type T (e.g. the physics world), created on first use.
    template <class T>
    T& service() {
        // Each service type gets a number once; the tree keeps its services by number
        // (cameras and physics ask every frame, a hashed type name cost too much).
        static const std::size_t number = next_service_number();
        if (services_.size() <= number) {
            services_.resize(number + 1);
        }
        std::shared_ptr<void>& slot = services_[number];
        if (!slot) {
            slot = std::shared_ptr<void>(new T(), [](void* p) { delete static_cast<T*>(p); });
        }
        return *static_cast<T*>(slot.get());
    }

  private:
    friend class Node;

    /// Tree order (pre-order) of every node, and of those that process or
    /// physics-process, kept between frames until the tree or a flag changes.
    struct NodeOrder {
        std::vector<NodeId> all, process, physics;
    };
    const NodeOrder& node_order() const;
    void invalidate_order() { order_valid_ = false; }
    void forget_node(Node* node);
    void run_tickers(TickPhase phase, double delta);
    static std::size_t next_service_number();
    /// A copy of `from` in the frame's reused buffer (given back by assigning `scratch_`).
    std::vector<NodeId> take_scratch(const std::vector<NodeId>& from);
    /// One step of `delta` seconds: input, processing, physics ticks (`ticks` counts
    /// them across the frame, for the per-frame cap), timers, tweens, frees.
    void advance(double delta, int& ticks);
    void physics_tick();
    void tick_scene_timers(double delta);

    struct DeferredCall {
        NodeId owner;
        std::function<void()> fn;
    };

    std::unique_ptr<Node> root_;
    // Each tree flushes only its own work, so two trees (tests, tools) never run
    // or free each other's nodes.
    std::deque<DeferredCall> deferred_;
    std::vector<NodeId> frees_;
    InputState input_state_;
    std::deque<InputEvent> pending_input_;
    bool paused_ = false;
    std::uint64_t paused_since_msec_ = 0;
    std::uint64_t paused_total_msec_ = 0;
    std::uint64_t frame_ = 0;
    std::uint64_t frames_drawn_ = 0;
    std::uint64_t physics_ticks_ = 0;
    int physics_hz_ = 60;
    double accumulator_ = 0.0;
    Vec2 design_size_{720.0f, 1280.0f};
    Transform2D canvas_transform_;
    mutable NodeOrder order_;
    mutable bool order_valid_ = false;
    std::vector<std::pair<TickPhase, NodeId>> tickers_;
    std::vector<std::shared_ptr<SceneTreeTimer>> scene_timers_;
    std::vector<std::shared_ptr<void>> services_;
    std::vector<NodeId> scratch_;
};

}  // namespace kv
