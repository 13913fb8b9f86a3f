/*
 * Checks the life of nodes in a SceneTree: entering and leaving, paths, groups, signals, deferred
 * work and the stepping of frames. Most tests build a small tree, let callbacks append to a log or
 * counter, call step(), and compare the result with an exact order. Work queued with
 * call_deferred() or queue_free() waits for step(), which runs the calls first and the frees after
 * them. Nodes taken out with remove_child() are instead owned by the caller and die with the
 * returned pointer.
 */
#include <gtest/gtest.h>

#include "engine/scene/Node2D.h"
#include "engine/scene/SceneTree.h"

using namespace kv;

namespace {

struct Recorder : Node {
    explicit Recorder(std::string n, std::vector<std::string>* log)
        : Node(std::move(n)), log_(log) {}
    void _enter_tree() override { log_->push_back("enter " + get_name()); }
    void _ready() override { log_->push_back("ready " + get_name()); }
    void _exit_tree() override { log_->push_back("exit " + get_name()); }
    std::vector<std::string>* log_;
};

}  // namespace

TEST(SceneTree, EnterParentFirstReadyChildrenFirstExitChildrenFirst) {
    std::vector<std::string> log;
    SceneTree tree;
    // B and C are attached while A is still outside the tree, so the single add_child() below
    // brings in the whole subtree and the log shows its full order.
    auto a = std::make_unique<Recorder>("A", &log);
    a->make_child<Recorder>("B", &log);
    a->make_child<Recorder>("C", &log);
    Node* added = tree.get_root()->add_child(std::move(a));
    EXPECT_EQ(log, (std::vector<std::string>{"enter A", "enter B", "enter C", "ready B", "ready C",
                                             "ready A"}));
    log.clear();
    added->queue_free();
    tree.step(1.0 / 60.0);
    // Leaving is the exact reverse of entering: the last sibling goes first and the parent last.
    EXPECT_EQ(log, (std::vector<std::string>{"exit C", "exit B", "exit A"}));
}

TEST(SceneTree, QueueFreeAtFrameEndEmptiesWeakHandles) {
    SceneTree tree;
    auto* n = tree.get_root()->make_child<Node2D>("Ship");
    auto* child = n->make_child<Node>("Child");
    NodeRef<Node2D> ref(n);
    // The child is not queued itself. Its handle must empty because the parent takes its subtree
    // along when it is freed.
    NodeRef<Node> child_ref(child);
    n->queue_free();
    n->queue_free();          // twice is harmless
    EXPECT_EQ(ref.get(), n);  // still alive until the frame ends
    tree.step(1.0 / 60.0);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(child_ref);
}

TEST(SceneTree, NodePathsResolveNamesParentAndRoot) {
    SceneTree tree;
    auto* level = tree.get_root()->make_child<Node>("Level");
    auto* ship = level->make_child<Node2D>("SpaceShip");
    auto* aimer = ship->make_child<Node2D>("Aimer");
    EXPECT_EQ(level->get_node_or_null("SpaceShip/Aimer"), aimer);
    // The first ".." goes from Aimer to SpaceShip, the second from there to Level.
    EXPECT_EQ(aimer->get_node_or_null("../.."), level);
    EXPECT_EQ(aimer->get_node_or_null("/root/Level"), level);
    EXPECT_EQ(aimer->get_path(), "/root/Level/SpaceShip/Aimer");
    EXPECT_EQ(level->get_node_or_null("Missing"), nullptr);
    // A sibling already has this name, so the newcomer is given another one. Otherwise a path
    // through "SpaceShip" could mean either node.
    auto* dup = level->make_child<Node>("SpaceShip");
    EXPECT_NE(dup->get_name(), "SpaceShip");
}

namespace {

struct Shouter : Node {
    explicit Shouter(std::string n) : Node(std::move(n)) {}
    sigc::signal<void()> shout;
};

}  // namespace

TEST(SceneTree, HandlersMayFreeAndAddNodesDuringAnEmission) {
    SceneTree tree;
    auto* boss = tree.get_root()->make_child<Shouter>("Boss");
    auto* a = tree.get_root()->make_child<Node>("A");
    auto* b = tree.get_root()->make_child<Node>("B");
    NodeRef<Node> ref_b(b);
    std::vector<std::string> heard;
    // track_obj ties the slot to the node it names, so the slot is disconnected when that node
    // dies. Without it the lambda could run later with a dangling pointer to A.
    boss->shout.connect(sigc::track_obj(
        [&, a] {
            heard.push_back("A");
            // Freed directly, in the middle of the emission: B's slot is cut, not called.
            std::unique_ptr<Node> gone = tree.get_root()->remove_child(ref_b.get());
            a->make_child<Node>("Spawned");
            a->queue_free();
        },
        *a));
    boss->shout.connect(sigc::track_obj([&] { heard.push_back("B"); }, *b));
    boss->shout.emit();
    EXPECT_EQ(heard, (std::vector<std::string>{"A"}));
    EXPECT_FALSE(ref_b);
    // A is only queued for freeing, so it and the child spawned in the handler can still be found
    // until step() runs.
    EXPECT_NE(tree.get_root()->get_node_or_null("A/Spawned"), nullptr);
    tree.step(1.0 / 60.0);
    EXPECT_EQ(tree.get_root()->find_child("A"), nullptr);
    boss->shout.emit();
    // Both tracked nodes are gone by now and their slots with them, so the second emission adds
    // nothing to the one entry.
    EXPECT_EQ(heard.size(), 1u);
}

TEST(SceneTree, GroupWalkSkipsNodesFreedOnTheWayAndNotNodesAddedOnTheWay) {
    SceneTree tree;
    std::vector<NodeRef<Node>> massives;
    for (int i = 0; i < 4; ++i) {
        // Appended rather than "M" + to_string: GCC 12 -O3 warns falsely on the latter.
        std::string name = "M";
        name += std::to_string(i);
        auto* n = tree.get_root()->make_child<Node>(name);
        n->add_to_group("massive");
        massives.push_back(n);
    }
    std::vector<std::string> visited;
    // The walk starts with M0 to M3. At M0, M2 is destroyed and Late joins; M1 only queues its own
    // end. The walk must neither touch the dead M2 nor go on to Late, which leaves M0, M1, M3.
    tree.call_group("massive", [&](Node* n) {
        visited.push_back(n->get_name());
        if (n->get_name() == "M0") {
            // Freed at once (not deferred) and a fresh member joins mid-walk.
            std::unique_ptr<Node> gone = tree.get_root()->remove_child(massives[2].get());
            tree.get_root()->make_child<Node>("Late")->add_to_group("massive");
        }
        if (n->get_name() == "M1") {
            n->queue_free();
        }
    });
    EXPECT_EQ(visited, (std::vector<std::string>{"M0", "M1", "M3"}));
    tree.step(1.0 / 60.0);
    std::vector<std::string> members;
    for (Node* n : tree.get_nodes_in_group("massive")) {
        members.push_back(n->get_name());
    }
    // The step has carried out M1's queued free, and Late, left out of the earlier walk, is an
    // ordinary member now.
    EXPECT_EQ(members, (std::vector<std::string>{"M0", "M3", "Late"}));
}

TEST(SceneTree, DeferredCallsRunBeforeFreesAndSkipFreedOwners) {
    SceneTree tree;
    auto* a = tree.get_root()->make_child<Node>("A");
    auto* b = tree.get_root()->make_child<Node>("B");
    std::vector<std::string> log;
    a->call_deferred([&] { log.push_back("a deferred"); });
    b->call_deferred([&] { log.push_back("b deferred"); });
    // Taking B out hands over its ownership, and the reset destroys it with its call still queued.
    // That call must be dropped.
    std::unique_ptr<Node> gone = tree.get_root()->remove_child(b);
    gone.reset();
    a->queue_free();
    a->call_deferred([&] { log.push_back("a again"); });  // still alive until the frees
    tree.step(1.0 / 60.0);
    EXPECT_EQ(log, (std::vector<std::string>{"a deferred", "a again"}));
}

TEST(SceneTree, PhysicsRunsOneTickPerSixtiethAndAtMostEightPerFrame) {
    SceneTree tree;
    // Ten seconds of frames must give exactly 600 ticks, so rounding in the summed frame times may
    // not lose or add one.
    for (int i = 0; i < 600; ++i) {
        tree.step(1.0 / 60.0);
    }
    EXPECT_EQ(tree.get_physics_tick_count(), 600u);
    // Half a second is worth 30 ticks, but 8 run, from 600 to 608. The next normal frame adds just
    // one, which shows that the other 22 are not made up later.
    tree.step(0.5);  // a long hitch: capped, the backlog dropped
    EXPECT_EQ(tree.get_physics_tick_count(), 608u);
    tree.step(1.0 / 60.0);
    EXPECT_EQ(tree.get_physics_tick_count(), 609u);
    // Neither half frame is long enough for a tick alone. Their time is carried over, and together
    // they give one.
    tree.step(1.0 / 120.0);
    tree.step(1.0 / 120.0);
    EXPECT_EQ(tree.get_physics_tick_count(), 610u);
}

TEST(SceneTree, ASlowFrameRunsAsShortStepsDrawnOnce) {
    struct Stepper : Node {
        Stepper() : Node("Stepper") { set_process(true); }
        void _process(double delta) override { deltas.push_back(delta); }
        std::vector<double> deltas;
    };
    struct Case {
        double frame;
        std::size_t steps;
    };
    // The expected counts fit steps of at most 1/50 s, up to 8 of them: 1/30 s needs 2, 0.1 s
    // needs 5, and 1 s would need 50 but gets 8.
    for (const Case& c : {Case{1.0 / 60.0, 1}, Case{1.0 / 50.0, 1}, Case{1.0 / 30.0, 2},
                          Case{0.1, 5}, Case{1.0, 8}}) {
        SceneTree tree;
        auto* node = tree.get_root()->make_child<Stepper>();
        int draws = 0;
        tree.draw_hook = [&](SceneTree&) { ++draws; };
        tree.step(c.frame);
        // The frame time is shared out equally and none is dropped, even at the cap: 1 s becomes 8
        // steps of 0.125 s. get_frame() counts these steps, while drawing happens once for all of
        // them.
        EXPECT_EQ(node->deltas, std::vector<double>(c.steps, c.frame / c.steps)) << c.frame;
        EXPECT_EQ(tree.get_frame(), c.steps) << c.frame;
        EXPECT_EQ(draws, 1) << c.frame;
    }
}

TEST(SceneTree, AddedAndRemovedNodesAreAnnouncedWithTheirSubtrees) {
    std::vector<std::string> log;  // outlives the tree, which announces the root's removal too
    SceneTree tree;
    tree.node_added.connect([&](Node* n) { log.push_back("+" + n->get_name()); });
    tree.node_removed.connect([&](Node* n) { log.push_back("-" + n->get_name()); });
    auto level = std::make_unique<Node>("Level");
    level->make_child<Node>("Ship");
    Node* added = tree.get_root()->add_child(std::move(level));
    added->queue_free();
    tree.step(1.0 / 60.0);
    EXPECT_EQ(log, (std::vector<std::string>{"+Level", "+Ship", "-Ship", "-Level"}));
    tree.node_removed.clear();
}

namespace {

struct Ticker : Node {
    Ticker(std::string n, std::vector<std::string>* log) : Node(std::move(n)), log_(log) {}
    void _process(double) override { log_->push_back(get_name()); }
    void _physics_process(double) override { log_->push_back("phys " + get_name()); }
    std::vector<std::string>* log_;
};

}  // namespace

TEST(SceneTree, ProcessWalkFollowsFlagsMovesAndRemovalsBetweenFrames) {
    std::vector<std::string> log;
    SceneTree tree;
    Node* root = tree.get_root();
    auto* a = root->make_child<Ticker>("A", &log);
    auto* b = root->make_child<Ticker>("B", &log);
    auto* c = b->make_child<Ticker>("C", &log);
    a->set_process(true);
    b->set_process(true);
    tree.step(1.0 / 60.0);
    // C sits in the tree but its process flag is still off, so it is passed over.
    EXPECT_EQ(log, (std::vector<std::string>{"A", "B"}));

    log.clear();
    c->set_process(true);
    a->set_physics_process(true);
    // B now comes before A, and its child C moves with it, between the two. Physics callbacks
    // follow after the process callbacks of the step.
    root->move_child(b, 0);
    tree.step(1.0 / 60.0);
    EXPECT_EQ(log, (std::vector<std::string>{"B", "C", "A", "phys A"}));

    log.clear();
    // A node taken out of the tree leaves every walk, even one made while it was leaving.
    b->tree_exiting.connect([&] { (void)tree.all_nodes(); });
    std::unique_ptr<Node> held = root->remove_child(b);
    EXPECT_EQ(tree.all_nodes(), (std::vector<Node*>{root, a}));
    tree.step(1.0 / 60.0);
    EXPECT_EQ(log, (std::vector<std::string>{"A", "phys A"}));

    log.clear();
    a->set_process(false);
    // B and C kept their process flags while held outside the tree, so they run again without
    // being set up anew. A has only its physics flag left.
    root->add_child_node(std::move(held));
    tree.step(1.0 / 60.0);
    EXPECT_EQ(log, (std::vector<std::string>{"B", "C", "phys A"}));
}

TEST(SceneTree, EachTreeRunsAndFreesOnlyItsOwnQueuedWork) {
    SceneTree a;
    SceneTree b;
    Node* in_a = a.get_root()->make_child<Node>("A");
    NodeRef<Node> a_ref(in_a);
    int ran_in_a = 0;
    int ran_in_b = 0;
    // The work is queued on a node of the first tree, so stepping the second one must leave both
    // the call and the free waiting.
    in_a->call_deferred([&] { ++ran_in_a; });
    in_a->queue_free();
    b.call_deferred([&] { ++ran_in_b; });
    b.step(1.0 / 60.0);
    EXPECT_EQ(ran_in_a, 0) << "another tree's frame runs none of it";
    EXPECT_NE(a_ref.get(), nullptr);
    EXPECT_EQ(ran_in_b, 1);
    a.step(1.0 / 60.0);
    EXPECT_EQ(ran_in_a, 1) << "calls run before the frees of the same frame";
    EXPECT_EQ(a_ref.get(), nullptr);

    // A node outside any tree keeps its work until it enters one.
    auto loose = std::make_unique<Node>("Loose");
    NodeRef<Node> loose_ref(loose.get());
    int ran_loose = 0;
    loose->call_deferred([&] { ++ran_loose; });
    loose->queue_free();
    b.step(1.0 / 60.0);
    EXPECT_EQ(ran_loose, 0);
    // Entering the tree brings the waiting call and free along, and the next step of that tree
    // carries out both, the call first.
    b.get_root()->add_child_node(std::move(loose));
    b.step(1.0 / 60.0);
    EXPECT_EQ(ran_loose, 1);
    EXPECT_EQ(loose_ref.get(), nullptr);
}
