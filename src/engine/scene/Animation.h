#pragma once

#include <memory>
#include <type_traits>
#include <vector>

#include "engine/scene/MethodTrack.h"
#include "engine/scene/ValueTrack.h"

namespace kv {

/// A named animation's content, built in code: value tracks and method tracks on
/// nodes found by path from the player's root node. Length in seconds; a looping
/// animation starts over at its end (and never finishes).
///
///     auto anim = std::make_shared<Animation>(0.6);
///     anim->add_value_track("Sprite", &Node2D::set_scale)
///         .key(0.0, Vec2{1, 1}).key(0.3, Vec2{1.3, 1.3}, Trans::Quad, Ease::Out).key(0.6, Vec2{1,
///         1});
///     anim->add_method_track(".").key(0.6, &Level::on_exploded);
///     player->add_animation("Exploid", anim);
class Animation {
  public:
    explicit Animation(double length = 1.0, bool loop = false) : loop_(loop) { set_length(length); }

    /// Length in seconds (> 0; other values keep the old length).
    void set_length(double seconds) {
        if (seconds > 0.0) {
            length_ = seconds;
        }
    }
    double get_length() const { return length_; }
    void set_loop(bool loop) { loop_ = loop; }
    bool has_loop() const { return loop_; }

    /// A value track that sets its keys through `setter` of the node at `path`
    /// (nodes of another class are skipped).
    template <class C, class A>
    ValueTrack<std::decay_t<A>>& add_value_track(const NodePath& path, void (C::*setter)(A)) {
        using T = std::decay_t<A>;
        return add_value_track<T>(path, [setter](Node& n, const T& v) {
            if (auto* target = node_cast<C>(&n)) {
                (target->*setter)(v);
            }
        });
    }
    /// A value track with a free-form setter.
    template <class T>
    ValueTrack<T>& add_value_track(const NodePath& path, typename ValueTrack<T>::Setter setter) {
        auto track = std::make_unique<ValueTrack<T>>(path, std::move(setter));
        auto& ref = *track;
        tracks_.push_back(std::move(track));
        return ref;
    }
    /// A track of timed calls on the node at `path`.
    MethodTrack& add_method_track(const NodePath& path) {
        auto track = std::make_unique<MethodTrack>(path);
        auto& ref = *track;
        tracks_.push_back(std::move(track));
        return ref;
    }

    int get_track_count() const { return static_cast<int>(tracks_.size()); }
    const AnimationTrack& get_track(int index) const {
        return *tracks_.at(static_cast<std::size_t>(index));
    }

  private:
    double length_ = 1.0;
    bool loop_ = false;
    std::vector<std::unique_ptr<AnimationTrack>> tracks_;
};

}  // namespace kv
