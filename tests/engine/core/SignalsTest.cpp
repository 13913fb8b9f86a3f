/*
 * Checks how the two connect helpers end a handler's life: connect_once cuts the handler before
 * calling it, while connect_self hands the handler its own connection so it can end itself. Both
 * return a connection that the caller can query or cut. Handlers tied to a sigc::trackable owner
 * must vanish with that owner, whether it is passed beside a lambda or bound through
 * sigc::mem_fun.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Signals.h"

using namespace kv;

namespace {

struct Listener : sigc::trackable {
    void hit() { ++hits; }
    void hit_self(sigc::connection&) { ++hits; }
    int hits = 0;
};

}  // namespace

TEST(Signals, OnceConnectionFiresOnceEvenWhenReEmittedFromItsHandler) {
    sigc::signal<void(int)> pressed;
    std::vector<int> seen;
    connect_once(pressed, [&](int v) {
        seen.push_back(v);
        pressed.emit(v + 100);  // the handler is already cut
    });
    // This emission nests another, emit(101), inside the handler. If the cut came after the call
    // instead, the handler would re-enter itself without end; as it is, seen holds 1 alone.
    pressed.emit(1);
    pressed.emit(2);
    EXPECT_EQ(seen, (std::vector<int>{1}));
}

TEST(Signals, OnceConnectionCanBeCutBeforeItFires) {
    sigc::signal<void()> pressed;
    int hits = 0;
    sigc::connection c = connect_once(pressed, [&] { ++hits; });
    EXPECT_TRUE(c.connected());
    c.disconnect();
    pressed.emit();
    EXPECT_EQ(hits, 0);
}

TEST(Signals, SelfDisconnectingButtonStopsOnItsOwnWordAndKeepsItsConnection) {
    sigc::signal<void()> pressed;
    int hits = 0;
    sigc::connection c = connect_self(pressed, [&](sigc::connection& self) {
        if (++hits == 2) {
            self.disconnect();
        }
    });
    pressed.emit();
    EXPECT_TRUE(c.connected());
    pressed.emit();
    pressed.emit();
    EXPECT_EQ(hits, 2);
    EXPECT_FALSE(c.connected());
}

TEST(Signals, TrackedHandlersNeverFireAfterTheirOwnerDies) {
    sigc::signal<void()> pressed;
    int once_hits = 0, self_hits = 0;
    {
        // The inner scope destroys the owner while the signal lives on, which is the order that
        // would leave dangling handlers.
        auto owner = std::make_unique<Listener>();
        connect_once(pressed, *owner, [&] { ++once_hits; });
        connect_self(pressed, *owner, [&](sigc::connection&) { ++self_hits; });
    }
    pressed.emit();
    EXPECT_EQ(once_hits, 0);
    EXPECT_EQ(self_hits, 0);
    // An empty signal shows that the dead slots were removed, not just skipped.
    EXPECT_EQ(pressed.size(), 0u);
}

TEST(Signals, MemberHandlersKeepTheirAutomaticDisconnection) {
    sigc::signal<void()> pressed;
    auto kept = std::make_unique<Listener>();
    {
        auto gone = std::make_unique<Listener>();
        // sigc::mem_fun registers the slot with its trackable target, and the wrapping helper must
        // not hide that target from libsigc++.
        connect_once(pressed, sigc::mem_fun(*gone, &Listener::hit));
        connect_self(pressed, sigc::mem_fun(*gone, &Listener::hit_self));
    }
    connect_once(pressed, sigc::mem_fun(*kept, &Listener::hit));
    pressed.emit();  // a call into the freed listener would show under ASan
    EXPECT_EQ(kept->hits, 1);
    EXPECT_EQ(pressed.size(), 0u);
}
