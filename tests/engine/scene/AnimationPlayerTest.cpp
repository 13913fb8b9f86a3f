/*
 * Runs one small "idle" animation through an AnimationPlayer and checks what it does to the nodes
 * it names. Each test starts the player, steps the tree by a number of frames and then reads the
 * sprite's scale and visibility, the recorded calls and the finished signals. Times are turned
 * into frames at 60 per second, so the key at 0.5 s falls on frame 30. The last two tests use
 * animations of their own, for missing nodes and for a player removed during its own tick.
 */
#include <gtest/gtest.h>

#include "SceneSteps.h"
#include "engine/scene/AnimationPlayer.h"
#include "engine/scene/Node2D.h"
#include "engine/scene/SceneTree.h"

using namespace kv;
using kv::test::step_frames;

namespace {

struct Item : Node2D {
    Item() : Node2D("Item") {}
    // Recording the frame number lets a test check when a call came as well as how often.
    void shine() { calls.push_back("shine@" + std::to_string(get_tree()->get_frame())); }
    std::vector<std::string> calls;
};

// An item holding its player; "idle" scales its Sprite and calls shine at 0.5 s.
struct AnimationScene : ::testing::Test {
    SceneTree tree;
    Item* item = tree.get_root()->make_child<Item>();
    Node2D* sprite = item->make_child<Node2D>("Sprite");
    AnimationPlayer* player = item->make_child<AnimationPlayer>();
    std::vector<std::string> finished;

    void SetUp() override {
        auto idle = std::make_shared<Animation>(1.0);
        idle->add_value_track("Sprite", &Node2D::set_scale)
            .key(0.0, Vec2{1, 1})
            .key(0.5, Vec2{2, 2})
            .key(1.0, Vec2{3, 3});
        // A bool has no values in between, so this track holds false until the key at 0.75 s. The
        // cast requires the path to name a Node2D.
        idle->add_value_track<bool>(
                "Sprite", [](Node& n, const bool& v) { static_cast<Node2D&>(n).set_visible(v); })
            .key(0.0, false)
            .key(0.75, true);
        idle->add_method_track(".").key(0.5, &Item::shine);
        player->add_animation("idle", idle);
        player->animation_finished.connect(
            [this](const std::string& name) { finished.push_back(name); });
    }
};

}  // namespace

TEST_F(AnimationScene, PlaysForwardSetsValuesCallsMethodsAndFinishesOnce) {
    player->play("idle");
    EXPECT_EQ(player->get_current_animation(), "idle");
    // 15 frames are 0.25 s, halfway between the keys for scale 1 and 2, hence 1.5.
    step_frames(tree, 15);
    EXPECT_TRUE(sprite->get_scale().is_equal_approx({1.5f, 1.5f}));
    EXPECT_FALSE(sprite->is_visible());
    step_frames(tree, 15);
    EXPECT_EQ(item->calls, (std::vector<std::string>{"shine@30"}));
    step_frames(tree, 30);
    EXPECT_EQ(sprite->get_scale(), (Vec2{3, 3}));
    EXPECT_TRUE(sprite->is_visible());
    EXPECT_EQ(finished, (std::vector<std::string>{"idle"}));
    EXPECT_FALSE(player->is_playing());
    // Finishing empties the current name, while the assigned name remains.
    EXPECT_EQ(player->get_current_animation(), "");
    EXPECT_EQ(player->get_assigned_animation(), "idle");
    step_frames(tree, 60);
    EXPECT_EQ(item->calls.size(), 1u);
    EXPECT_EQ(finished.size(), 1u);
}

TEST_F(AnimationScene, PlaysBackwardsFromTheEndToTheFirstFrame) {
    player->play_backwards("idle");
    step_frames(tree, 1);
    // One frame back from the end is 59/60 s. The scale changes by 2 per second there, so it has
    // dropped by 2/60 from 3.
    EXPECT_NEAR(sprite->get_scale().x, 3.0 - 2.0 / 60.0, 1e-5);
    EXPECT_TRUE(sprite->is_visible());
    step_frames(tree, 59);
    EXPECT_EQ(sprite->get_scale(), (Vec2{1, 1}));
    EXPECT_FALSE(sprite->is_visible());
    EXPECT_EQ(item->calls, (std::vector<std::string>{"shine@30"}));
    EXPECT_EQ(finished, (std::vector<std::string>{"idle"}));
}

TEST_F(AnimationScene, LoopingAnimationRepeatsItsCallsAndNeverFinishes) {
    player->get_animation("idle")->set_loop(true);
    player->play("idle");
    // 150 frames are 2.5 s, so the call at 0.5 s is reached in the first, second and third pass.
    step_frames(tree, 150);
    EXPECT_EQ(item->calls, (std::vector<std::string>{"shine@30", "shine@90", "shine@150"}));
    EXPECT_TRUE(finished.empty());
    EXPECT_TRUE(player->is_playing());
}

TEST_F(AnimationScene, StopLeavesValuesAndPlayRestartsButReplayWhilePlayingCarriesOn) {
    player->play("idle");
    step_frames(tree, 20);
    player->play("idle");  // already playing: no restart
    // 20 + 10 frames reach the call at frame 30. Had the second play restarted the animation, it
    // would be only 10 frames in, with no call yet.
    step_frames(tree, 10);
    EXPECT_EQ(item->calls.size(), 1u);
    player->stop();
    const Vec2 held = sprite->get_scale();
    step_frames(tree, 60);
    EXPECT_EQ(sprite->get_scale(), held);
    EXPECT_TRUE(finished.empty());
    player->play("idle");
    // After stop, play begins again at 0, so another 30 frames are needed for the second call.
    step_frames(tree, 30);
    EXPECT_EQ(item->calls.size(), 2u);
}

TEST_F(AnimationScene, UnknownNamesAndMissingNodesAreHarmless) {
    player->play("nope");
    EXPECT_FALSE(player->is_playing());
    auto broken = std::make_shared<Animation>(0.1);
    broken->add_value_track("Gone/Away", &Node2D::set_rotation).key(0.0, 1.0f);
    broken->add_method_track("Gone").key(0.05, [](Node&) { ADD_FAILURE(); });
    player->add_animation("broken", broken);
    player->play("broken");
    // 10 frames outlast the 0.1 s length. Tracks whose node is not found are passed over, and the
    // animation still finishes.
    step_frames(tree, 10);
    EXPECT_EQ(finished, (std::vector<std::string>{"broken"}));
}

TEST_F(AnimationScene, CallThatFreesThePlayerEndsTheTickSafely) {
    auto boom = std::make_shared<Animation>(0.2);
    // remove_child hands over ownership, and the local pointer destroys the player when the lambda
    // returns, while its tick is still running. The member player dangles from then on and must
    // not be used.
    boom->add_method_track(".").key(
        0.1, [this](Node&) { std::unique_ptr<Node> gone = item->remove_child(player); });
    // Due at the same moment as the call above, this one must be dropped because the player is
    // already gone.
    boom->add_method_track(".").key(0.1, [](Node&) { ADD_FAILURE(); });
    player->add_animation("boom", boom);
    player->play("boom");
    step_frames(tree, 20);
    EXPECT_EQ(item->find_child("AnimationPlayer"), nullptr);
    EXPECT_TRUE(finished.empty());
}
