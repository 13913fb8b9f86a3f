/*
 * Checks coroutines and callbacks that wait on behalf of a node: for the next frame, a time, a
 * signal or a number of drawn frames. A coroutine runs at once up to its first co_await, and the
 * wait is tied to the node passed in. If that node, the emitter or the tree goes away, the
 * coroutine is not resumed and its frame is destroyed. The tests see this in two ways: a log of
 * the steps that ran, and a counter raised by a local's destructor.
 */
#include <gtest/gtest.h>

#include "SceneSteps.h"
#include "engine/scene/SceneTree.h"
#include "engine/scene/Wait.h"

using namespace kv;
using kv::test::FRAME;
using kv::test::step_frames;

namespace {

// Counts its destruction, to see that an abandoned coroutine's frame is freed.
struct Sentinel {
    // The counter belongs to the test and must outlive the coroutine frame, which may last as long
    // as the tree.
    int* destroyed;
    ~Sentinel() { ++*destroyed; }
};

// The signals differ in argument count because the result of the wait does: one argument comes
// back as itself, none as nothing, and two as a value that can be unpacked.
struct Emitter : Node {
    Emitter() : Node("Emitter") {}
    sigc::signal<void(bool)> resume;
    sigc::signal<void()> poke;
    sigc::signal<void(int, const std::string&)> pair;
};

struct Waiter : Node {
    Waiter() : Node("Waiter") {}
    // Lives in the node, so it cannot be read once the owner is freed; from then on the counter
    // has to tell.
    std::vector<std::string> log;

    Coroutine frames_then_time() {
        log.push_back("start");
        co_await next_frame(*this);
        log.push_back("frame");
        co_await seconds(*this, 0.5);
        log.push_back("half second");
    }
    // Each co_await takes one emission of one signal. What is emitted before a wait begins or
    // after it ends is lost, so the order of emissions decides how far this gets.
    Coroutine until_signals(Emitter& e) {
        bool value = co_await signal(*this, e.resume);
        log.push_back(value ? "resume true" : "resume false");
        co_await signal(*this, e.poke);
        log.push_back("poked");
        auto [n, s] = co_await signal(*this, e.pair);
        log.push_back(std::to_string(n) + s);
    }
    Coroutine guarded(int* destroyed, Emitter* e) {
        // Being a local of the coroutine, it dies when the body finishes or when the suspended
        // frame is destroyed, and the counter rises by one either way.
        Sentinel sentinel{destroyed};
        log.push_back("start");
        if (e) {
            co_await signal(*this, e->poke);
        } else {
            co_await seconds(*this, 0.1);
        }
        log.push_back("resumed");
    }
    Coroutine frames_while_paused() {
        for (int i = 0; i < 3; ++i) {
            co_await next_frame(*this);
            log.push_back("frame");
        }
    }
};

}  // namespace

TEST(Waits, NextFrameThenSecondsResumeInOrder) {
    SceneTree tree;
    auto* w = tree.get_root()->make_child<Waiter>();
    w->frames_then_time();
    EXPECT_EQ(w->log, (std::vector<std::string>{"start"}));
    step_frames(tree, 1);
    EXPECT_EQ(w->log.size(), 2u);
    // The half second starts at frame 1, where the first wait ended. After these 29 frames it is
    // still one frame short, and frame 31 completes it.
    for (int i = 0; i < 29; ++i) {
        step_frames(tree, 1);
    }
    EXPECT_EQ(w->log.size(), 2u);
    step_frames(tree, 1);
    EXPECT_EQ(w->log.back(), "half second");
}

TEST(Waits, SignalWaitsYieldTheArguments) {
    SceneTree tree;
    auto* e = tree.get_root()->make_child<Emitter>();
    auto* w = tree.get_root()->make_child<Waiter>();
    // No frame is stepped in this test, so each resume has to happen inside emit() itself.
    w->until_signals(*e);
    e->poke.emit();  // not awaited yet: ignored
    e->resume.emit(true);
    e->resume.emit(false);  // the wait has moved on
    e->poke.emit();
    e->pair.emit(7, "x");
    EXPECT_EQ(w->log, (std::vector<std::string>{"resume true", "poked", "7x"}));
}

TEST(Waits, OwnerFreedWhileWaitingNeverResumesAndItsFrameIsFreed) {
    for (bool on_signal : {false, true}) {
        SceneTree tree;
        auto* e = tree.get_root()->make_child<Emitter>();
        auto* w = tree.get_root()->make_child<Waiter>();
        int destroyed = 0;
        std::vector<std::string>* log = &w->log;
        w->guarded(&destroyed, on_signal ? e : nullptr);
        EXPECT_EQ(*log, (std::vector<std::string>{"start"}));
        w->queue_free();
        step_frames(tree, 1);
        EXPECT_EQ(destroyed, 1);
        // Both possible wake-ups are tried after the owner has gone: the signal, and 10 frames,
        // which is longer than the 0.1 s timer. A count of 2 would mean a second destruction.
        e->poke.emit();
        step_frames(tree, 10);
        EXPECT_EQ(destroyed, 1);
    }
}

TEST(Waits, EmitterFreedWhileWaitingDropsTheCoroutine) {
    SceneTree tree;
    auto* e = tree.get_root()->make_child<Emitter>();
    auto* w = tree.get_root()->make_child<Waiter>();
    int destroyed = 0;
    w->guarded(&destroyed, e);
    // The waiter survives here, so its log can still be read to show that it was not resumed.
    e->queue_free();
    step_frames(tree, 1);
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(w->log, (std::vector<std::string>{"start"}));
}

TEST(Waits, TreeDestroyedWhileWaitingFreesTheCoroutine) {
    int destroyed = 0;
    {
        SceneTree tree;
        auto* w = tree.get_root()->make_child<Waiter>();
        w->guarded(&destroyed, nullptr);
        w->frames_while_paused();
        // One frame leaves both coroutines suspended, one on its timer and one with two frame
        // waits to go.
        step_frames(tree, 1);
    }
    EXPECT_EQ(destroyed, 1);
}

TEST(Waits, NextFrameRunsWhilePausedButSecondsFollowTheOwnersPause) {
    SceneTree tree;
    auto* w = tree.get_root()->make_child<Waiter>();
    int destroyed = 0;
    tree.set_paused(true);
    w->frames_while_paused();
    w->guarded(&destroyed, nullptr);
    // 30 frames are 0.5 s, five times the timed wait, yet paused time does not count towards it:
    // after unpausing, the full 0.1 s still takes 6 frames.
    step_frames(tree, 30);
    EXPECT_EQ(std::count(w->log.begin(), w->log.end(), "frame"), 3);
    EXPECT_EQ(std::count(w->log.begin(), w->log.end(), "resumed"), 0);
    tree.set_paused(false);
    step_frames(tree, 6);
    EXPECT_EQ(std::count(w->log.begin(), w->log.end(), "resumed"), 1);
    EXPECT_EQ(destroyed, 1);
}

TEST(Waits, WaitOutsideATreeIsDroppedNotResumed) {
    Waiter loose;
    int destroyed = 0;
    // Without a tree the first wait cannot be served, so the frame is destroyed during this call
    // and no step is needed.
    loose.guarded(&destroyed, nullptr);
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(loose.log, (std::vector<std::string>{"start"}));
}

namespace {

struct Reaper : Node {
    Reaper() : Node("Reaper") {}
    Coroutine reap_next_frame(Node* victim) {
        // Asked again after the wait, as the victim may have been freed by something else in the
        // meantime.
        NodeRef<Node> ref(victim);
        co_await next_frame(*this);
        if (Node* v = ref.get()) {
            std::unique_ptr<Node> gone = v->get_parent()->remove_child(v);
        }
    }
};

}  // namespace

TEST(Waits, CoroutineFreeingAnotherWaiterMidFrameDropsThatWaiterCleanly) {
    SceneTree tree;
    auto* reaper = tree.get_root()->make_child<Reaper>();
    auto* victim = tree.get_root()->make_child<Waiter>();
    int destroyed = 0;
    reaper->reap_next_frame(victim);
    victim->guarded(&destroyed, nullptr);  // waits on a timer, freed by the reaper first
    victim->frames_while_paused();         // waits on the same frame signal as the reaper
    step_frames(tree, 1);
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(tree.get_root()->find_child("Waiter"), nullptr);
    // Runs past the victim's 0.1 s timer, so a wait left behind would come due here.
    step_frames(tree, 30);
}

namespace {

struct Presser : Node {
    Presser() : Node("Presser") { set_process_input(true); }
    void _input(InputEvent&) override { after_press(); }
    Coroutine after_press() {
        pressed_at = get_tree()->get_frame();
        co_await next_frame(*this);
        resumed_at = get_tree()->get_frame();
    }
    std::uint64_t pressed_at = 0, resumed_at = 0;
};

}  // namespace

TEST(Waits, NextFrameFromAnInputHandlerWaitsForTheFollowingFrame) {
    SceneTree tree;
    auto* presser = tree.get_root()->make_child<Presser>();
    step_frames(tree, 2);
    // Queued after two frames, so frame 3 delivers it. The rest of that same frame must not
    // satisfy the wait, hence 0 until frame 4.
    tree.push_input(InputEvent::touch_press({1, 1}));
    step_frames(tree, 1);
    EXPECT_EQ(presser->pressed_at, 3u);
    EXPECT_EQ(presser->resumed_at, 0u);
    step_frames(tree, 1);
    EXPECT_EQ(presser->resumed_at, 4u);
}

TEST(Waits, CallbackFormsRunOnceAndNeverAfterTheOwnerIsFreed) {
    SceneTree tree;
    auto* keeper = tree.get_root()->make_child<Node>("Keeper");
    auto* doomed = tree.get_root()->make_child<Node>("Doomed");
    std::vector<std::string> log;
    on_next_frame(*keeper, [&] { log.push_back("frame " + std::to_string(tree.get_frame())); });
    after_seconds(*keeper, 0.05,
                  [&] { log.push_back("time " + std::to_string(tree.get_frame())); });
    on_next_frame(*doomed, [&] { log.push_back("doomed frame"); });
    after_seconds(
        *doomed, 0.05, [&] { log.push_back("doomed time"); }, true);
    // remove_child hands over ownership and reset() destroys the node at once, before either of
    // its callbacks is due.
    tree.get_root()->remove_child(doomed).reset();
    step_frames(tree, 10);
    // 0.05 s is three frames; seven more follow, so a repeated call would add entries.
    EXPECT_EQ(log, (std::vector<std::string>{"frame 1", "time 3"}));
}

// A slow frame (1/20 s) runs three frame steps and is drawn once: a wait for drawn frames
// counts draws, where a wait for the next frame number resumes before anything is drawn.
TEST(Waits, DrawnFramesCountDrawsNotFrameSteps) {
    SceneTree tree;
    auto* owner = tree.get_root()->make_child<Node>("Owner");
    auto* doomed = tree.get_root()->make_child<Node>("Doomed");
    int draws = 0;
    tree.draw_hook = [&](SceneTree&) { ++draws; };
    std::vector<int> seen;
    // Logs the draw count at the moment of the call, so a 2 shows that it ran after the second
    // draw had been counted.
    on_frames_drawn(*owner, 2, [&] { seen.push_back(draws); });
    on_frames_drawn(*doomed, 1, [&] { seen.push_back(-1); });
    tree.get_root()->remove_child(doomed).reset();
    tree.step(0.05);
    EXPECT_EQ(tree.get_frame(), 3u);
    EXPECT_TRUE(seen.empty()) << "one drawn frame of the two";
    tree.step(0.05);
    tree.step(0.05);
    EXPECT_EQ(seen, std::vector<int>{2}) << "right after the second draw, once";
}
