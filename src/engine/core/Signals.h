#pragma once

#include <sigc++/sigc++.h>
#include <memory>
#include <utility>

namespace kv {

/// Signal helpers built on sigc++.
///
/// `connect_once` runs a handler on the next emission only; `connect_self` hands the
/// handler its own connection so it can cut itself (a button that works once, a
/// listener that stops after a condition). Both return the connection, so the owner
/// can also cut it early. The connection is cut before the handler runs, so an
/// emission from inside the handler does not reach it again.
///
/// A sigc functor passed in (e.g. `sigc::mem_fun(*node, &T::f)`) keeps its automatic
/// disconnection. For a lambda, pass the listening node as `owner`: the slot is then
/// tracked and never fires after the owner is freed.

namespace detail {

template <class F, class R, class... A>
struct OnceSlot {
    std::shared_ptr<sigc::connection> self;
    std::shared_ptr<F> fn;

    R operator()(A... args) const {
        // Careful: disconnecting may destroy this functor; keep what we need first.
        auto keep_fn = fn;
        self->disconnect();
        return (*keep_fn)(std::forward<A>(args)...);
    }
};

template <class F, class R, class... A>
struct SelfSlot {
    std::shared_ptr<sigc::connection> self;
    std::shared_ptr<F> fn;

    R operator()(A... args) const {
        auto keep_fn = fn;
        auto keep_self = self;
        return (*keep_fn)(*keep_self, std::forward<A>(args)...);
    }
};

}  // namespace detail

/// Connects `fn(args...)` for the next emission only.
template <class R, class... A, class F>
sigc::connection connect_once(sigc::signal<R(A...)>& signal, F fn) {
    auto self = std::make_shared<sigc::connection>();
    *self = signal.connect(detail::OnceSlot<F, R, A...>{self, std::make_shared<F>(std::move(fn))});
    return *self;
}

/// Connects `fn(args...)` for the next emission only; never fires once `owner` is freed.
template <class R, class... A, class F>
sigc::connection connect_once(sigc::signal<R(A...)>& signal, const sigc::trackable& owner, F fn) {
    auto self = std::make_shared<sigc::connection>();
    *self = signal.connect(sigc::track_obj(
        detail::OnceSlot<F, R, A...>{self, std::make_shared<F>(std::move(fn))}, owner));
    return *self;
}

/// Connects `fn(sigc::connection& self, args...)`; the handler may call `self.disconnect()`.
template <class R, class... A, class F>
sigc::connection connect_self(sigc::signal<R(A...)>& signal, F fn) {
    auto self = std::make_shared<sigc::connection>();
    *self = signal.connect(detail::SelfSlot<F, R, A...>{self, std::make_shared<F>(std::move(fn))});
    return *self;
}

/// As above, tracked: never fires once `owner` is freed.
template <class R, class... A, class F>
sigc::connection connect_self(sigc::signal<R(A...)>& signal, const sigc::trackable& owner, F fn) {
    auto self = std::make_shared<sigc::connection>();
    *self = signal.connect(sigc::track_obj(
        detail::SelfSlot<F, R, A...>{self, std::make_shared<F>(std::move(fn))}, owner));
    return *self;
}

}  // namespace kv

namespace sigc {

// Let sigc++ see the trackables inside the wrapped functor, so mem_fun and track_obj
// handlers still disconnect when their object dies.
template <class F, class R, class... A>
struct visitor<kv::detail::OnceSlot<F, R, A...>> {
    template <class Action>
    static void do_visit_each(const Action& action, const kv::detail::OnceSlot<F, R, A...>& t) {
        sigc::visit_each(action, *t.fn);
    }
};

template <class F, class R, class... A>
struct visitor<kv::detail::SelfSlot<F, R, A...>> {
    template <class Action>
    static void do_visit_each(const Action& action, const kv::detail::SelfSlot<F, R, A...>& t) {
        sigc::visit_each(action, *t.fn);
    }
};

}  // namespace sigc
