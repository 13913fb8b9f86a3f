#pragma once

#include <cmath>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Vec2.h"
#include "engine/scene/Easing.h"
#include "engine/scene/Node.h"

namespace kv {

/// The value animator. Added as a child of the node that uses it; animates values on
/// target nodes over time (seconds) with an easing curve, and runs timed callbacks.
///
/// - Each `interpolate_*` call adds one track: after `delay` seconds the value runs
///   from `from` to `to` over `duration` seconds; on its last step it gets exactly `to`.
///   Nothing is written during the delay. Values: double, float, int, Vec2, Color.
/// - Tracks added while the tween is stopped wait for `start()`; tracks added while it
///   is active run at once (from the next tick).
/// - Targets are held by id: a track whose target was freed is dropped silently, never
///   dereferenced, and does not hold back `tween_all_completed`.
/// - `stop_all()` / `remove_all()` cancel every track (values stay where they are, no
///   signals). When the last track ends, the finished tracks are dropped, the tween
///   becomes inactive and `tween_all_completed` is emitted: the same tween can then be
///   filled and started again.
/// - Ticks in the Tweens phase of each frame, only while `can_process()`: it follows
///   its owner's pause. Give the tween PauseMode::Process to animate while paused.
class Tween : public Node {
  public:
    explicit Tween(std::string name = "Tween") : Node(std::move(name)) {}

    /// Animates a setter of `target`, e.g.
    /// `interpolate_property(ship, &Node2D::set_position, a, b, 0.5, Trans::Quad, Ease::Out)`.
    template <class N, class C, class A>
    void interpolate_property(N* target, void (C::*setter)(A),
                              std::type_identity_t<std::decay_t<A>> from,
                              std::type_identity_t<std::decay_t<A>> to, double duration,
                              Trans trans = Trans::Linear, Ease ease = Ease::InOut,
                              double delay = 0.0, std::string key = {}) {
        static_assert(std::is_base_of_v<C, N>, "the setter must belong to the target's class");
        using T = std::decay_t<A>;
        C* object = target;
        add_value_track(
            target, key,
            [object, setter, from, to](double p, bool end) {
                (object->*setter)(end ? to : lerp_value<T>(from, to, p));
            },
            duration, trans, ease, delay);
    }

    /// Calls `method(value)` at every step (the value runs from `from` to `to`).
    /// `target` owns the call: nothing runs once it is freed (nullptr: the tween owns it).
    template <class T, class F>
    void interpolate_method(Node* target, F method, T from, std::type_identity_t<T> to,
                            double duration, Trans trans = Trans::Linear, Ease ease = Ease::InOut,
                            double delay = 0.0, std::string key = {}) {
        add_value_track(
            target, key,
            [method = std::move(method), from, to](double p, bool end) {
                method(end ? to : lerp_value<T>(from, to, p));
            },
            duration, trans, ease, delay, target == nullptr);
    }

    /// Calls `callback` once, `delay` seconds after the start (never if `target` is freed;
    /// nullptr: the tween owns it).
    void interpolate_callback(Node* target, double delay, std::function<void()> callback,
                              std::string key = {});

    /// Runs the tracks; returns false when there is nothing to run.
    bool start();
    /// Cancels every track; values stay where they are and no signal is emitted.
    void stop_all();
    /// Same as stop_all: the tween is empty afterwards.
    void remove_all();
    /// Cancels the tracks on `target` (and with `key`, when not empty).
    void remove(Node* target, const std::string& key = {});
    /// True from start() until the last track has ended or stop_all().
    bool is_active() const { return active_; }
    /// Number of tracks not yet ended.
    int get_track_count() const;
    /// Seconds from now until every track has ended (ignoring freed targets).
    double get_runtime() const;
    /// Time runs this many times faster (>= 0).
    void set_speed_scale(double scale) { speed_scale_ = scale < 0.0 ? 0.0 : scale; }
    double get_speed_scale() const { return speed_scale_; }

    /// A track ended (target is nullptr for a track the tween owns).
    sigc::signal<void(Node* target, const std::string& key)> tween_completed;
    /// Every track has ended.
    sigc::signal<void()> tween_all_completed;

    void _enter_tree() override;
    void _tick(TickPhase phase, double delta) override;

    /// Linear blend of two values at p (0 gives a, 1 gives b; p may overshoot).
    template <class T>
    static T lerp_value(const T& a, const T& b, double p) {
        if constexpr (std::is_same_v<T, Vec2>) {
            return Vec2{a.x + (static_cast<double>(b.x) - a.x) * p,
                        a.y + (static_cast<double>(b.y) - a.y) * p};
        } else if constexpr (std::is_same_v<T, Color>) {
            auto mix = [p](float x, float y) {
                return static_cast<float>(x + (static_cast<double>(y) - x) * p);
            };
            return Color{mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b), mix(a.a, b.a)};
        } else if constexpr (std::is_integral_v<T>) {
            return static_cast<T>(std::lround(a + (static_cast<double>(b) - a) * p));
        } else {
            static_assert(std::is_floating_point_v<T>, "Tween animates reals, Vec2 and Color");
            return static_cast<T>(a + (static_cast<double>(b) - a) * p);
        }
    }

  private:
    struct Track {
        NodeId target;
        bool owned_by_tween = false;
        std::string key;
        std::function<void(double, bool)> apply;  // (eased progress, is last step)
        std::function<void()> callback;           // for timed callbacks
        double duration = 0.0;
        double delay = 0.0;
        double elapsed = 0.0;
        Trans trans = Trans::Linear;
        Ease ease = Ease::InOut;
        bool ended = false;
    };

    void add_value_track(Node* target, const std::string& key,
                         std::function<void(double, bool)> apply, double duration, Trans trans,
                         Ease ease, double delay, bool owned_by_tween = false);
    void add_track(Track track);
    bool target_alive(const Track& track) const;
    /// Advances one track; returns false when this tween was destroyed meanwhile.
    bool advance(std::size_t index, double delta);

    std::vector<Track> tracks_;
    // Tracks added while ticking wait here: tracks_ must not move under a running callback.
    std::vector<Track> incoming_;
    bool ticking_ = false;
    bool active_ = false;
    double speed_scale_ = 1.0;
};

}  // namespace kv
