/*
 * Checks Timer nodes and the timers made by SceneTree::create_timer(), by stepping frames of 1/60
 * s and counting timeouts. Waits are chosen as whole numbers of frames, so a test can name the
 * exact frame in which one ends. The tests also cover the ways a timer is held or ended: its own
 * pause, the tree's pause, stop(), cancel() and the freeing of its node or owner.
 */
#include <gtest/gtest.h>

#include "SceneSteps.h"
#include "engine/scene/SceneTree.h"
#include "engine/scene/Timer.h"

using namespace kv;
using kv::test::step_frames;

TEST(Timer, OneShotFiresOnceExactlyAfterItsWaitTime) {
    SceneTree tree;
    auto* timer = tree.get_root()->make_child<Timer>();
    timer->set_one_shot(true);
    int fired = 0;
    timer->timeout.connect([&] { ++fired; });
    // The timer has not been started, so these frames must not count towards the wait.
    step_frames(tree, 5);
    timer->start(0.5);
    // 0.5 s is 30 frames. After 29 one frame is left, and the 30th has to fire despite the
    // rounding of the sums.
    step_frames(tree, 29);
    EXPECT_EQ(fired, 0);
    EXPECT_NEAR(timer->get_time_left(), 1.0 / 60.0, 1e-9);
    step_frames(tree, 1);
    EXPECT_EQ(fired, 1);
    EXPECT_TRUE(timer->is_stopped());
    EXPECT_EQ(timer->get_time_left(), 0.0);
    step_frames(tree, 60);
    EXPECT_EQ(fired, 1);
}

TEST(Timer, RepeatingRestartsStopsAndHoldsWhileItsOwnPauseIsOn) {
    SceneTree tree;
    auto* timer = tree.get_root()->make_child<Timer>();
    timer->set_wait_time(0.1);
    timer->set_wait_time(-2.0);  // refused: keeps 0.1
    int fired = 0;
    timer->timeout.connect([&] { ++fired; });
    timer->start();
    step_frames(tree, 30);
    EXPECT_EQ(fired, 5);
    timer->set_paused(true);
    step_frames(tree, 30);
    EXPECT_EQ(fired, 5);
    timer->set_paused(false);
    timer->stop();
    step_frames(tree, 30);
    EXPECT_EQ(fired, 5);
    // Starting again counts the full 0.1 s, so the next timeout takes 6 frames.
    timer->start();
    step_frames(tree, 6);
    EXPECT_EQ(fired, 6);
}

TEST(Timer, AutostartAndFreeingItselfFromTimeout) {
    SceneTree tree;
    auto t = std::make_unique<Timer>();
    t->set_autostart(true);
    t->set_wait_time(0.05);
    NodeRef<Timer> ref(t.get());
    int fired = 0;
    t->timeout.connect([&] {
        ++fired;
        // The free is deferred, so the timer outlives its own emission. It is gone at the end of
        // that frame, before a second timeout is due.
        ref->queue_free();
    });
    tree.get_root()->add_child(std::move(t));
    step_frames(tree, 10);
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(ref);
}

TEST(SceneTreeTimer, RunsWhilePausedUnlessToldNotTo) {
    SceneTree tree;
    int plain = 0, held = 0;
    tree.create_timer(0.1)->timeout.connect([&] { ++plain; });
    auto cancelled = tree.create_timer(0.0);
    cancelled->timeout.connect([&] { ADD_FAILURE() << "a cancelled timer fired"; });
    cancelled->cancel();
    // With false the timer obeys the tree's pause, and its whole 0.1 s is still left afterwards.
    auto held_timer = tree.create_timer(0.1, false);
    held_timer->timeout.connect([&] { ++held; });
    tree.set_paused(true);
    step_frames(tree, 6);
    EXPECT_EQ(plain, 1);
    EXPECT_EQ(held, 0);
    EXPECT_NEAR(held_timer->get_time_left(), 0.1, 1e-12);
    tree.set_paused(false);
    step_frames(tree, 6);
    EXPECT_EQ(held, 1);
    EXPECT_TRUE(held_timer->is_done());
    step_frames(tree, 60);
    EXPECT_EQ(plain + held, 2);
}

TEST(SceneTreeTimer, OwnedTimerFollowsOwnerPauseAndDiesWithIt) {
    SceneTree tree;
    auto* level = tree.get_root()->make_child<Node>("Level");
    auto* popup = tree.get_root()->make_child<Node>("Popup");
    popup->set_pause_mode(PauseMode::Process);
    int level_fired = 0, popup_fired = 0;
    tree.create_timer(*level, 0.05)->timeout.connect([&] { ++level_fired; });
    tree.create_timer(*popup, 0.05)->timeout.connect([&] { ++popup_fired; });
    tree.set_paused(true);
    step_frames(tree, 5);
    EXPECT_EQ(popup_fired, 1);
    EXPECT_EQ(level_fired, 0);
    // The level dies at the end of the next frame, while its timer needs 3 running frames, so the
    // timeout never comes.
    level->queue_free();
    tree.set_paused(false);
    step_frames(tree, 10);
    EXPECT_EQ(level_fired, 0);
}

TEST(SceneTreeTimer, TimeoutHandlerMayChainANewTimer) {
    SceneTree tree;
    std::vector<std::uint64_t> frames;
    tree.create_timer(0.05)->timeout.connect([&] {
        frames.push_back(tree.get_frame());
        // The new timer does not use up the frame it was made in: created in frame 3, it fires in
        // frame 6, not 5.
        tree.create_timer(0.05)->timeout.connect([&] { frames.push_back(tree.get_frame()); });
    });
    step_frames(tree, 10);
    EXPECT_EQ(frames, (std::vector<std::uint64_t>{3, 6}));
}
