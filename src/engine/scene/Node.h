#pragma once

#include <sigc++/sigc++.h>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/scene/NodeCast.h"
#include "engine/scene/NodeId.h"
#include "engine/scene/NodePath.h"

namespace kv {

class SceneTree;
struct InputEvent;

enum class PauseMode { Inherit, Stop, Process };

/// Frame phases in which a node may ask to be ticked (timers, tweens, areas).
enum class TickPhase { AfterPhysicsTick, Timers, Tweens };

/// A named node of the scene tree. A parent owns its children (in order).
/// Entering the tree runs parent first; `_ready` runs children first, once per
/// node; leaving runs children first. Process, physics and input callbacks are
/// off until switched on, and are skipped while the node is paused.
/// Derived classes call the base's `_ready` first; input handlers do their own
/// work first and then call the base's.
class Node : public sigc::trackable {
  public:
    explicit Node(std::string name = "Node");
    virtual ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    // --- identity ---------------------------------------------------------
    NodeId get_id() const { return id_; }
    const std::string& get_name() const { return name_; }
    /// Renames; a clash with a sibling gets a unique variant of the name.
    void set_name(const std::string& name);
    /// Absolute path inside the tree ("/root/Level/SpaceShip"), or the name when outside.
    std::string get_path() const;
    /// Path of this node relative to `ancestor` ("A/B"); empty if not below it.
    std::string get_path_from(const Node* ancestor) const;
    /// Relative path from this node to `target` in the same tree ("../System/Exit"),
    /// which get_node_or_null resolves back to it; "." for itself, empty when the
    /// two share no ancestor.
    std::string get_path_to(const Node* target) const;

    // --- structure --------------------------------------------------------
    Node* get_parent() const { return parent_; }
    /// Adds `child` at the end. A name clash with a sibling is resolved
    /// ("Name2", "Name3", … when `legible_unique_name`, else "@Name@2").
    Node* add_child_node(std::unique_ptr<Node> child, bool legible_unique_name = false);
    template <class T>
    T* add_child(std::unique_ptr<T> child, bool legible_unique_name = false) {
        T* raw = child.get();
        add_child_node(std::move(child), legible_unique_name);
        return raw;
    }
    /// Creates a T with `args` and adds it as the last child.
    template <class T, class... A>
    T* make_child(A&&... args) {
        return add_child(std::make_unique<T>(std::forward<A>(args)...));
    }
    /// Detaches `child` (leaving the tree first); the caller owns it afterwards.
    std::unique_ptr<Node> remove_child(Node* child);
    /// Moves `child` to position `to_index` among its siblings.
    void move_child(Node* child, int to_index);
    int get_child_count() const { return static_cast<int>(children_.size()); }
    Node* get_child(int index) const;
    /// A copy of the child list, safe to walk while the tree changes.
    std::vector<Node*> get_children() const;
    int get_index() const;
    Node* get_node_or_null(const NodePath& path) const;
    /// Changes whenever any node is added, removed, moved, renamed or destroyed: a path
    /// looked up while it stays the same still leads to the same node.
    static std::uint64_t structure_serial() { return structure_serial_; }
    /// The node at `path` if it is a T, else nullptr: for parts that may be absent.
    template <class T>
    T* get_node_as(const NodePath& path) const {
        return node_cast<T>(get_node_or_null(path));
    }
    /// The T at `path`, a part this node's own tree always has: when it is missing or of
    /// another class the program stops with the path and both classes named.
    template <class T>
    T& get_node(const NodePath& path) const {
        Node* found = get_node_or_null(path);
        if (auto* node = node_cast<T>(found)) {
            return *node;
        }
        missing_node(path, typeid(T), found);
    }
    bool has_node(const NodePath& path) const { return get_node_or_null(path) != nullptr; }
    /// First child (not recursive) of that name.
    Node* find_child(const std::string& name) const;
    bool is_a_parent_of(const Node* node) const;
    bool is_inside_tree() const { return tree_ != nullptr; }
    SceneTree* get_tree() const { return tree_; }
    bool is_ready() const { return ready_done_; }

    // --- groups (tags) ----------------------------------------------------
    void add_to_group(const std::string& group);
    void remove_from_group(const std::string& group);
    bool is_in_group(const std::string& group) const { return groups_.count(group) != 0; }
    const std::set<std::string>& get_groups() const { return groups_; }

    // --- processing -------------------------------------------------------
    void set_process(bool on);
    bool is_processing() const { return process_; }
    void set_physics_process(bool on);
    bool is_physics_processing() const { return physics_process_; }
    void set_process_input(bool on) { process_input_ = on; }
    bool is_processing_input() const { return process_input_; }
    void set_process_unhandled_input(bool on) { process_unhandled_input_ = on; }
    bool is_processing_unhandled_input() const { return process_unhandled_input_; }
    void set_pause_mode(PauseMode mode) { pause_mode_ = mode; }
    PauseMode get_pause_mode() const { return pause_mode_; }
    /// False while the tree is paused and this node's (inherited) mode is Stop.
    bool can_process() const;

    // --- lifetime ---------------------------------------------------------
    /// Frees the node (and its children) at the end of the frame. Safe to call twice.
    void queue_free();
    bool is_queued_for_deletion() const { return queued_for_deletion_; }
    /// Runs `fn` after this frame's callbacks; never runs if this node is freed first.
    /// Outside a tree it waits for the first frame of the tree the node enters.
    void call_deferred(std::function<void()> fn);

    // --- callbacks --------------------------------------------------------
    virtual void _enter_tree() {}
    virtual void _ready() {}
    virtual void _exit_tree() {}
    virtual void _process(double /*delta*/) {}
    virtual void _physics_process(double /*delta*/) {}
    /// Early input stage.
    virtual void _input(InputEvent& /*event*/) {}
    /// Late input stage: what neither an early handler nor a control took.
    virtual void _unhandled_input(InputEvent& /*event*/) {}
    /// Called for nodes registered with SceneTree::register_ticker.
    virtual void _tick(TickPhase /*phase*/, double /*delta*/) {}

    // --- signals ----------------------------------------------------------
    sigc::signal<void()> tree_entered;
    sigc::signal<void()> ready;
    sigc::signal<void()> tree_exiting;
    sigc::signal<void()> renamed;

  protected:
    /// Runs after a child was added, removed or moved (for caches of children).
    virtual void on_children_changed() {}
    /// Runs after this node was given to a parent or taken from one.
    virtual void on_parent_changed() {}

  private:
    [[noreturn]] void missing_node(const NodePath& path, const std::type_info& wanted,
                                   const Node* found) const;
    friend class SceneTree;

    std::string unique_name_for(const std::string& wanted, const Node* self, bool legible) const;
    void propagate_enter_tree(SceneTree* tree);
    void propagate_ready();
    void propagate_exit_tree();

    static inline std::uint64_t structure_serial_ = 0;

    NodeId id_;
    std::string name_;
    Node* parent_ = nullptr;
    SceneTree* tree_ = nullptr;
    std::vector<std::unique_ptr<Node>> children_;
    std::set<std::string> groups_;
    std::vector<std::function<void()>> pending_calls_;  // queued while outside a tree
    PauseMode pause_mode_ = PauseMode::Inherit;
    bool process_ = false;
    bool physics_process_ = false;
    bool process_input_ = false;
    bool process_unhandled_input_ = false;
    bool ready_done_ = false;
    bool queued_for_deletion_ = false;
};

template <class T>
NodeRef<T>::NodeRef(T* node) : id_(node ? node->get_id() : NodeId{}) {}

template <class T>
T* NodeRef<T>::get() const {
    return node_cast<T>(id_.resolve());
}

}  // namespace kv
