/*
 * Keeps the tree of owned nodes and the table that turns node ids into pointers. Changes to a
 * child list update names, parent links and the structure serial, then tell both sides through
 * hooks. If the parent is in a tree, the subtree is also walked to enter, get ready or leave.
 * Those walks copy child ids and resolve each one just before use, since callbacks may change the
 * children. The tree pointer decides whether deletions and deferred calls go to the SceneTree at
 * once or wait in the node.
 */
#include "engine/scene/Node.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneTree.h"

namespace kv {

namespace {

std::vector<detail::NodeSlot>& slots() {
    return detail::node_slots();
}

// Built on first use, so a node constructed during static initialisation can already use it.
std::vector<std::uint32_t>& free_slots() {
    static std::vector<std::uint32_t> f;
    return f;
}

// Takes the most recently freed slot before growing the table. If a node with index 3, generation
// 1 dies, the next one may get index 3, generation 2, so the old id no longer matches the slot.
NodeId register_node(Node* node) {
    auto& s = slots();
    std::uint32_t index;
    if (!free_slots().empty()) {
        index = free_slots().back();
        free_slots().pop_back();
    } else {
        index = static_cast<std::uint32_t>(s.size());
        s.push_back({});
    }
    s[index].node = node;
    return {index, s[index].generation};
}

void unregister_node(NodeId id) {
    auto& s = slots();
    // A stale or repeated id changes nothing. Without this test a slot could enter the free list
    // twice and be handed to two nodes.
    if (id.index < s.size() && s[id.index].generation == id.generation) {
        s[id.index].node = nullptr;
        ++s[id.index].generation;
        // On wrap-around the counter skips 0 and goes on from 1.
        if (s[id.index].generation == 0) {
            s[id.index].generation = 1;
        }
        free_slots().push_back(id.index);
    }
}

}  // namespace

Node::Node(std::string name) : id_(register_node(this)), name_(std::move(name)) {
    if (name_.empty()) {
        name_ = "Node";
    }
}

// Calls neither _exit_tree nor forget_node, so a node that is in a tree has to leave it before it
// is destroyed.
Node::~Node() {
    ++structure_serial_;
    // Children go first so that their ids die before ours.
    while (!children_.empty()) {
        children_.pop_back();
    }
    unregister_node(id_);
}

void Node::set_name(const std::string& name) {
    std::string wanted = name.empty() ? std::string("Node") : name;
    // Passing this node as `self` keeps its current name from counting as a clash, so renaming
    // "Door" to "Door" leaves it alone. If a sibling holds that name, it becomes "Door2".
    name_ = parent_ ? parent_->unique_name_for(wanted, this, true) : wanted;
    ++structure_serial_;
    renamed.emit();
}

std::string Node::get_path() const {
    if (!tree_) {
        return name_;
    }
    std::vector<const Node*> chain;
    for (const Node* n = this; n; n = n->parent_) {
        chain.push_back(n);
    }
    std::string path;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        path += "/" + (*it)->name_;
    }
    return path;
}

// Climbs from this node, adding "../" per level, until it meets the target or an ancestor of it.
// From /root/A/B to /root/C that takes two steps and gives "../../C". A null target gives an empty
// string.
std::string Node::get_path_to(const Node* target) const {
    if (target == this) {
        return ".";
    }
    std::string ups;
    for (const Node* common = this; common; common = common->parent_) {
        if (common == target || common->is_a_parent_of(target)) {
            const std::string down = common == target ? "" : target->get_path_from(common);
            if (ups.empty()) {
                return down;
            }
            // When the target is itself an ancestor nothing follows the climb, so the last slash
            // is cut: "../../" becomes "../..".
            return down.empty() ? ups.substr(0, ups.size() - 1) : ups + down;
        }
        ups += "../";
    }
    return {};
}

std::string Node::get_path_from(const Node* ancestor) const {
    std::vector<const Node*> chain;
    for (const Node* n = this; n && n != ancestor; n = n->parent_) {
        chain.push_back(n);
    }
    // Empty when the node is its own `ancestor`, or when the climb ended at the top without
    // meeting it. A null `ancestor` matches the top node's parent, so the path then starts with
    // the top node's name.
    if (chain.empty() || chain.back()->parent_ != ancestor) {
        return {};
    }
    std::string path;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (!path.empty()) {
            path += '/';
        }
        path += (*it)->name_;
    }
    return path;
}

// Compares direct children only; the same name may occur under other parents. The search ends
// because the number of children is finite.
std::string Node::unique_name_for(const std::string& wanted, const Node* self, bool legible) const {
    auto taken = [&](const std::string& n) {
        for (const auto& c : children_) {
            if (c.get() != self && c->name_ == n) {
                return true;
            }
        }
        return false;
    };
    if (!taken(wanted)) {
        return wanted;
    }
    for (int i = 2;; ++i) {
        std::string candidate =
            legible ? wanted + std::to_string(i) : "@" + wanted + "@" + std::to_string(i);
        if (!taken(candidate)) {
            return candidate;
        }
    }
}

Node* Node::add_child_node(std::unique_ptr<Node> child, bool legible_unique_name) {
    if (!child) {
        return nullptr;
    }
    if (child->parent_) {
        log_error("add_child: node '{}' already has a parent", child->name_);
        return nullptr;
    }
    Node* raw = child.get();
    ++structure_serial_;
    // Done before the child joins the list: find_child() returns the first match, so a second
    // sibling of the same name could not be reached by path.
    raw->name_ = unique_name_for(raw->name_, raw, legible_unique_name);
    raw->parent_ = this;
    children_.push_back(std::move(child));
    raw->on_parent_changed();
    on_children_changed();
    // The subtree enters as a whole before its ready pass starts, so a _ready callback can already
    // look up nodes below and beside it.
    if (tree_) {
        raw->propagate_enter_tree(tree_);
        raw->propagate_ready();
    }
    return raw;
}

std::unique_ptr<Node> Node::remove_child(Node* child) {
    auto it = std::find_if(children_.begin(), children_.end(),
                           [&](const auto& c) { return c.get() == child; });
    if (it == children_.end()) {
        return nullptr;
    }
    // The child is still attached during the exit walk, so its callbacks can use their parents and
    // paths.
    if (tree_) {
        child->propagate_exit_tree();
    }
    // The exit callbacks may have reordered the children: look again.
    it = std::find_if(children_.begin(), children_.end(),
                      [&](const auto& c) { return c.get() == child; });
    // An exit callback may itself have taken the child away; then there is nothing left here to
    // hand over.
    if (it == children_.end()) {
        return nullptr;
    }
    ++structure_serial_;
    std::unique_ptr<Node> owned = std::move(*it);
    children_.erase(it);
    owned->parent_ = nullptr;
    owned->on_parent_changed();
    on_children_changed();
    if (tree_) {
        tree_->invalidate_order();  // exit callbacks may have walked the tree meanwhile
    }
    return owned;
}

// The node stays in the tree throughout, so no enter, ready or exit callbacks run.
void Node::move_child(Node* child, int to_index) {
    auto it = std::find_if(children_.begin(), children_.end(),
                           [&](const auto& c) { return c.get() == child; });
    if (it == children_.end()) {
        return;
    }
    if (tree_) {
        tree_->invalidate_order();
    }
    ++structure_serial_;
    std::unique_ptr<Node> owned = std::move(*it);
    children_.erase(it);
    int n = static_cast<int>(children_.size());
    // Negative positions count from the end, measured after the child was taken out. With 4
    // children n is 3, so -1 gives 3 (last), -2 gives 2, and 10 is clamped to 3.
    to_index = std::clamp(to_index < 0 ? n + 1 + to_index : to_index, 0, n);
    children_.insert(children_.begin() + to_index, std::move(owned));
    on_children_changed();
}

Node* Node::get_child(int index) const {
    // With 3 children, -1 gives the last one, while -4 is still negative after the shift and gives
    // null.
    if (index < 0) {
        index += get_child_count();
    }
    if (index < 0 || index >= get_child_count()) {
        return nullptr;
    }
    return children_[static_cast<std::size_t>(index)].get();
}

std::vector<Node*> Node::get_children() const {
    std::vector<Node*> out;
    out.reserve(children_.size());
    for (const auto& c : children_) {
        out.push_back(c.get());
    }
    return out;
}

int Node::get_index() const {
    if (!parent_) {
        return -1;
    }
    for (std::size_t i = 0; i < parent_->children_.size(); ++i) {
        if (parent_->children_[i].get() == this) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

Node* Node::find_child(const std::string& name) const {
    for (const auto& c : children_) {
        if (c->name_ == name) {
            return c.get();
        }
    }
    return nullptr;
}

Node* Node::get_node_or_null(const NodePath& path) const {
    const Node* current = this;
    if (path.is_absolute()) {
        if (!tree_) {
            return nullptr;
        }
        current = nullptr;
        const auto& names = path.names();
        Node* root = tree_->get_root();
        // An absolute path has to begin with the root's own name, so the walk below starts at the
        // second name.
        if (names.empty() || names[0] != root->get_name()) {
            return nullptr;
        }
        current = root;
        for (std::size_t i = 1; i < names.size() && current; ++i) {
            current = names[i] == ".." ? current->parent_ : current->find_child(names[i]);
        }
        return const_cast<Node*>(current);
    }
    // An empty relative path gives this node. Going ".." from a node without a parent gives null,
    // which ends the search.
    for (const auto& name : path.names()) {
        if (!current) {
            return nullptr;
        }
        current = name == ".." ? current->parent_ : current->find_child(name);
    }
    return const_cast<Node*>(current);
}

namespace {

/// "Label" for kv::Label: the class as the code names it.
std::string class_name(const std::type_info& type) {
    int status = 0;
    // The demangler returns memory from malloc, hence std::free as the deleter. If it fails, the
    // raw type name is used.
    std::unique_ptr<char, void (*)(void*)> readable(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && readable ? readable.get() : type.name();
    return name.starts_with("kv::") ? name.substr(4) : name;
}

}  // namespace

void Node::missing_node(const NodePath& path, const std::type_info& wanted,
                        const Node* found) const {
    // Node has virtual functions, so typeid on the object names its actual class, not Node.
    const std::string there =
        found ? "a " + class_name(typeid(*found)) + " is there" : "nothing is there";
    fatal_error(fmt::format("'{}' has no {} at '{}' ({})", get_path(), class_name(wanted),
                            path.to_string(), there));
}

// A node is not its own parent, and null gives false; get_path_to() therefore tests for equality
// separately.
bool Node::is_a_parent_of(const Node* node) const {
    for (const Node* n = node ? node->parent_ : nullptr; n; n = n->parent_) {
        if (n == this) {
            return true;
        }
    }
    return false;
}

void Node::add_to_group(const std::string& group) {
    groups_.insert(group);
}

void Node::remove_from_group(const std::string& group) {
    groups_.erase(group);
}

void Node::set_process(bool on) {
    // Only a real change inside a tree invalidates the order. Outside one there is nothing to
    // refresh, as entering a tree invalidates it anyway.
    if (process_ != on && tree_) {
        tree_->invalidate_order();
    }
    process_ = on;
}

void Node::set_physics_process(bool on) {
    if (physics_process_ != on && tree_) {
        tree_->invalidate_order();
    }
    physics_process_ = on;
}

bool Node::can_process() const {
    if (!tree_) {
        return false;
    }
    if (!tree_->is_paused()) {
        return true;
    }
    // The nearest node whose mode is not Inherit decides, starting with this one: a Stop node
    // below a Process parent stays paused, while an Inherit node there runs.
    for (const Node* n = this; n; n = n->parent_) {
        if (n->pause_mode_ == PauseMode::Process) {
            return true;
        }
        if (n->pause_mode_ == PauseMode::Stop) {
            return false;
        }
    }
    return false;  // the root inherits Stop
}

void Node::queue_free() {
    if (queued_for_deletion_) {
        return;
    }
    queued_for_deletion_ = true;
    if (tree_) {
        tree_->queue_delete(this);
    }
    // Outside a tree the node is queued when it enters one (or freed by its holder).
}

void Node::call_deferred(std::function<void()> fn) {
    if (tree_) {
        tree_->defer(id_, std::move(fn));
    } else {
        // Kept in the node, so these calls are destroyed with it if it never enters a tree.
        pending_calls_.push_back(std::move(fn));
    }
}

void Node::propagate_enter_tree(SceneTree* tree) {
    // Set before the callbacks, so that _enter_tree can already use the tree and absolute paths.
    tree_ = tree;
    if (tree_) {
        if (queued_for_deletion_) {
            tree_->queue_delete(this);
        }
        for (auto& fn : pending_calls_) {
            tree_->defer(id_, std::move(fn));
        }
        pending_calls_.clear();
    }
    _enter_tree();
    tree_entered.emit();
    if (tree_) {
        tree_->invalidate_order();
        tree_->node_added.emit(this);
    }
    // Careful: callbacks may add or remove children; walk a copy of ids.
    std::vector<NodeId> ids;
    for (const auto& c : children_) {
        ids.push_back(c->id_);
    }
    for (NodeId id : ids) {
        Node* c = id.resolve();
        // Skips children that were freed or moved away, and those already in the tree: a child
        // added by a callback was entered by add_child_node() and must not enter twice.
        if (c && c->parent_ == this && !c->tree_) {
            c->propagate_enter_tree(tree);
        }
    }
}

void Node::propagate_ready() {
    std::vector<NodeId> ids;
    for (const auto& c : children_) {
        ids.push_back(c->id_);
    }
    for (NodeId id : ids) {
        Node* c = id.resolve();
        if (c && c->parent_ == this && c->tree_) {
            c->propagate_ready();
        }
    }
    if (!ready_done_ && tree_) {
        // Set before the callback, so a nested ready pass cannot run _ready again. It is not reset
        // on exit, so entering a tree later does not repeat it.
        ready_done_ = true;
        _ready();
        ready.emit();
    }
}

// Leaves in the reverse of entry order, last child first and this node after its children, so a
// child's exit callback still finds its parent in the tree.
void Node::propagate_exit_tree() {
    std::vector<NodeId> ids;
    for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
        ids.push_back((*it)->id_);
    }
    for (NodeId id : ids) {
        Node* c = id.resolve();
        if (c && c->parent_ == this && c->tree_) {
            c->propagate_exit_tree();
        }
    }
    _exit_tree();
    tree_exiting.emit();
    if (tree_) {
        tree_->forget_node(this);
    }
    // Cleared last: the exit callback, the signal and forget_node() all come while the node still
    // knows its tree.
    tree_ = nullptr;
}

}  // namespace kv
