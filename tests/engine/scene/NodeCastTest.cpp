#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/scene/CanvasItem.h"
#include "engine/scene/Node2D.h"

using namespace kv;

namespace {

/// A second base, so a cast to it moves the pointer.
struct Tagged {
    virtual ~Tagged() = default;
    int tag = 7;
};

struct TaggedSprite : Node2D, Tagged {
    TaggedSprite() : Node2D("TaggedSprite") {}
};

struct PlainItem : CanvasItem {
    PlainItem() : CanvasItem("PlainItem") {}
};

/// Casts its parent while it is being freed with it.
struct Watcher : Node {
    Watcher(Node* watched, bool* was_sprite) : watched_(watched), was_sprite_(was_sprite) {}
    ~Watcher() override { *was_sprite_ = node_cast<TaggedSprite>(watched_) != nullptr; }
    Node* watched_;
    bool* was_sprite_;
};

}  // namespace

TEST(NodeCast, AnswersAsDynamicCastForEveryTypeAgainAndAgain) {
    std::vector<std::unique_ptr<Node>> nodes;
    nodes.push_back(std::make_unique<Node>());
    nodes.push_back(std::make_unique<Node2D>());
    nodes.push_back(std::make_unique<TaggedSprite>());
    nodes.push_back(std::make_unique<PlainItem>());
    // The second round comes from what the first one remembered.
    for (int round = 0; round < 2; ++round) {
        for (const auto& owned : nodes) {
            Node* n = owned.get();
            const Node* c = n;
            SCOPED_TRACE(n->get_name());
            EXPECT_EQ(node_cast<Node2D>(n), dynamic_cast<Node2D*>(n));
            EXPECT_EQ(node_cast<CanvasItem>(n), dynamic_cast<CanvasItem*>(n));
            EXPECT_EQ(node_cast<const CanvasItem>(c), dynamic_cast<const CanvasItem*>(c));
            EXPECT_EQ(node_cast<TaggedSprite>(n), dynamic_cast<TaggedSprite*>(n));
            EXPECT_EQ(node_cast<Tagged>(n), dynamic_cast<Tagged*>(n));
        }
    }
    EXPECT_EQ(node_cast<Tagged>(nodes[2].get())->tag, 7);
    EXPECT_EQ(node_cast<Node2D>(static_cast<Node*>(nullptr)), nullptr);
}

TEST(NodeCast, AnObjectBeingDestroyedNoLongerCastsToItsOwnClass) {
    auto sprite = std::make_unique<TaggedSprite>();
    ASSERT_NE(node_cast<TaggedSprite>(static_cast<Node*>(sprite.get())), nullptr);
    bool was_sprite = true;
    sprite->make_child<Watcher>(sprite.get(), &was_sprite);
    // The child goes in Node's destructor, after TaggedSprite's own has run.
    sprite.reset();
    EXPECT_FALSE(was_sprite);
}
