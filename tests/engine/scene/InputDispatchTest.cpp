/*
 * Checks the order in which a SceneTree hands one input event to its nodes, and what cuts that
 * order short. Handler nodes write "early" or "late" and their name to a shared log from the two
 * input callbacks, and the tests compare the whole log after an event. The early stage walks the
 * tree backwards, then the GUI hook is asked, then the late stage walks backwards again. A handled
 * event ends the stage it is in and whatever would follow.
 */
#include <gtest/gtest.h>

#include "engine/scene/Node2D.h"
#include "engine/scene/SceneTree.h"

using namespace kv;

namespace {

struct Handler : Node {
    Handler(std::string n, std::vector<std::string>* log, bool takes_early = false,
            bool takes_late = false)
        : Node(std::move(n)), log_(log), takes_early_(takes_early), takes_late_(takes_late) {
        set_process_input(true);
        set_process_unhandled_input(true);
    }
    void _input(InputEvent& e) override {
        log_->push_back("early " + get_name());
        // The flag is only ever raised here, so a node that does not take the event leaves an
        // earlier claim standing.
        e.handled = e.handled || takes_early_;
    }
    void _unhandled_input(InputEvent& e) override {
        log_->push_back("late " + get_name());
        e.handled = e.handled || takes_late_;
    }
    std::vector<std::string>* log_;
    bool takes_early_, takes_late_;
};

struct InputScene : ::testing::Test {
    SceneTree tree;
    // Declared after the tree and so destroyed before it: a Handler must not log while the tree is
    // being torn down.
    std::vector<std::string> log;
    Handler* a = tree.get_root()->make_child<Handler>("A", &log);
    Handler* a1 = a->make_child<Handler>("A1", &log);
    Handler* b = tree.get_root()->make_child<Handler>("B", &log);

    std::vector<std::string> dispatch() {
        log.clear();
        InputEvent e = InputEvent::touch_press({10, 10});
        tree.dispatch_input(e);
        return log;
    }
};

}  // namespace

TEST_F(InputScene, LaterSiblingsAndChildrenGoFirstEarlyThenGuiThenLate) {
    tree.gui_input_hook = [&](InputEvent&) {
        log.push_back("gui");
        return false;
    };
    EXPECT_EQ(dispatch(), (std::vector<std::string>{"early B", "early A1", "early A", "gui",
                                                    "late B", "late A1", "late A"}));
}

TEST_F(InputScene, HandledStopsTheStageAndTheGuiClaimSkipsTheLateStage) {
    a1->takes_early_ = true;
    EXPECT_EQ(dispatch(), (std::vector<std::string>{"early B", "early A1"}));
    a1->takes_early_ = false;
    tree.gui_input_hook = [&](InputEvent&) { return true; };
    EXPECT_EQ(dispatch(), (std::vector<std::string>{"early B", "early A1", "early A"}));
    // With no hook set nothing claims the event between the stages, so the late stage runs again
    // and B, first in it, ends it.
    tree.gui_input_hook = nullptr;
    b->takes_late_ = true;
    EXPECT_EQ(dispatch(), (std::vector<std::string>{"early B", "early A1", "early A", "late B"}));
}

TEST_F(InputScene, PausedNodesAndNodesFreedByAHandlerAreSkipped) {
    a->set_pause_mode(PauseMode::Process);
    tree.set_paused(true);
    // A1 inherits Process from A and keeps running, while B inherits from the root and is held by
    // the pause.
    EXPECT_EQ(dispatch(), (std::vector<std::string>{"early A1", "early A", "late A1", "late A"}));
    tree.set_paused(false);
    tree.get_root()->make_child<Handler>("Killer", &log);
    struct Freer : Node {
        Node* victim;
        explicit Freer(Node* v) : Node("Freer"), victim(v) { set_process_input(true); }
        void _input(InputEvent&) override {
            std::unique_ptr<Node> gone = victim->get_parent()->remove_child(victim);
        }
    };
    // Added last, so it is visited first and frees B before the walk gets there. It logs nothing
    // itself.
    tree.get_root()->make_child<Freer>(b);
    EXPECT_EQ(dispatch(), (std::vector<std::string>{"early Killer", "early A1", "early A",
                                                    "late Killer", "late A1", "late A"}));
}

TEST_F(InputScene, QueuedEventsAreDispatchedAtTheStartOfTheNextStep) {
    struct Mover : Node {
        std::vector<std::string>* log;
        explicit Mover(std::vector<std::string>* l) : Node("Mover"), log(l) { set_process(true); }
        void _process(double) override { log->push_back("process"); }
    };
    tree.get_root()->make_child<Mover>(&log);
    tree.push_input(InputEvent::touch_press({1, 1}));
    EXPECT_TRUE(log.empty());
    tree.step(1.0 / 60.0);
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front(), "early B");
    EXPECT_EQ(log.back(), "process");
}
