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
    auto a = std::make_unique<Recorder>("A", &log);
    a->make_child<Recorder>("B", &log);
    a->make_child<Recorder>("C", &log);
    Node* added = tree.get_root()->add_child(std::move(a));
    EXPECT_EQ(log, (std::vector<std::string>{"enter A", "enter B", "enter C", "ready B", "ready C",
                                             "ready A"}));
    log.clear();
    added->queue_free();
    tree.step(1.0 / 60.0);
    EXPECT_EQ(log, (std::vector<std::string>{"exit C", "exit B", "exit A"}));
}

TEST(SceneTree, QueueFreeAtFrameEndEmptiesWeakHandles) {
    SceneTree tree;
    auto* n = tree.get_root()->make_child<Node2D>("Ship");
    auto* child = n->make_child<Node>("Child");
    NodeRef<Node2D> ref(n);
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
    EXPECT_EQ(aimer->get_node_or_null("../.."), level);
    EXPECT_EQ(aimer->get_node_or_null("/root/Level"), level);
    EXPECT_EQ(aimer->get_path(), "/root/Level/SpaceShip/Aimer");
    EXPECT_EQ(level->get_node_or_null("Missing"), nullptr);
    auto* dup = level->make_child<Node>("SpaceShip");
    EXPECT_NE(dup->get_name(), "SpaceShip");
}
