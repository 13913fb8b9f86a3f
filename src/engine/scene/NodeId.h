#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace kv {

class Node;

/// Identity of a node: slot index plus generation. A freed node's id never
/// resolves again, so ids are safe to keep across frames.
struct NodeId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;  ///< 0 means "no node"

    constexpr bool is_valid() const { return generation != 0; }
    constexpr bool operator==(const NodeId&) const = default;

    /// The live node with this id, or nullptr.
    Node* resolve() const;
};

namespace detail {

/// The slot table behind NodeId: a freed slot bumps its generation so stale ids miss.
/// Here rather than in Node.cpp so that resolving, done many times a frame, inlines.
struct NodeSlot {
    Node* node = nullptr;
    std::uint32_t generation = 1;
};

inline std::vector<NodeSlot>& node_slots() {
    static std::vector<NodeSlot> slots;
    return slots;
}

}  // namespace detail

inline Node* NodeId::resolve() const {
    const std::vector<detail::NodeSlot>& s = detail::node_slots();
    if (!is_valid() || index >= s.size() || s[index].generation != generation) {
        return nullptr;
    }
    return s[index].node;
}

/// A weak handle on a node of type T: empty once the node is freed.
template <class T>
class NodeRef {
  public:
    NodeRef() = default;
    NodeRef(T* node);  // NOLINT: implicit on purpose, reads like a pointer field
    T* get() const;
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    NodeId id() const { return id_; }
    void reset() { id_ = {}; }

  private:
    NodeId id_;
};

}  // namespace kv

template <>
struct std::hash<kv::NodeId> {
    std::size_t operator()(const kv::NodeId& id) const noexcept {
        return std::hash<std::uint64_t>{}((static_cast<std::uint64_t>(id.generation) << 32) ^
                                          id.index);
    }
};
