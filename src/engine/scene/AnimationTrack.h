#pragma once

#include "engine/scene/NodePath.h"

namespace kv {

class Node;

/// One track of an Animation: acts on the node at `path`, relative to the player's
/// root node (the player's parent by default). Times in seconds from the start.
class AnimationTrack {
  public:
    explicit AnimationTrack(NodePath path) : path_(std::move(path)) {}
    virtual ~AnimationTrack() = default;
    AnimationTrack(const AnimationTrack&) = delete;
    AnimationTrack& operator=(const AnimationTrack&) = delete;

    const NodePath& get_path() const { return path_; }

    /// Sets the track's value at `time` on `target` (value tracks only).
    virtual void apply(Node& /*target*/, double /*time*/) const {}
    /// Runs the calls whose key time lies in the span from `from` to `to` (either
    /// direction); the `from` end counts only when `include_from`.
    virtual void fire(Node& /*target*/, double /*from*/, double /*to*/,
                      bool /*include_from*/) const {}
    /// True for tracks that call methods (they may change the tree while they run).
    virtual bool calls_methods() const { return false; }

  private:
    NodePath path_;
};

}  // namespace kv
