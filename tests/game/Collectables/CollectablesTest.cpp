/*
 * Checks how the player's craft picks up Power and CollectableStar items. Some tests call an
 * item's body-entered handler directly to test its effect alone, while others step the tree and
 * let physics find the overlap. A pickup changes the craft at once, through used_force or
 * collected_stars, and the item then shrinks, fades and frees itself some frames later. The last
 * test watches the idle animations of items nobody touches.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/physics/CollisionShape2D.h"
#include "engine/render/CPUParticles2D.h"
#include "engine/scene/AnimationPlayer.h"
#include "engine/scene/SceneTree.h"
#include "engine/scene/Timer.h"
#include "game/Collectables/CollectableStar.h"
#include "game/Collectables/Power.h"
#include "game/Massive/BlackHole.h"
#include "game/Player/DefaultPlayer.h"

namespace kv {
namespace {

constexpr double DT = 1.0 / 60.0;

// The circle of radius 20 matters to the pickup times worked out below. The caller owns the craft
// until add_child takes it.
std::unique_ptr<DefaultPlayer> make_craft(Vec2 at) {
    auto craft = std::make_unique<DefaultPlayer>("SpaceShip");
    craft->make_child<CollisionShape2D>("CollsionDetecter", 20.0f);
    craft->make_child<Node2D>("Skin")->make_child<CPUParticles2D>("Exhaust");
    craft->set_position(at);
    return craft;
}

template <class T>
T* place(SceneTree& tree, Vec2 at, const char* name) {
    // The position is set before the item joins the tree, so it never stands at the origin there.
    // The tree owns the item, and the returned pointer dangles once a collected item has freed
    // itself.
    auto item = std::make_unique<T>(name);
    item->set_position(at);
    return tree.get_root()->add_child(std::move(item));
}

void frames(SceneTree& tree, int n) {
    for (int i = 0; i < n; ++i) {
        tree.step(DT);
    }
}

TEST(Collectables, PowerTakesItsForceOffTheUsedForce) {
    struct Case {
        double used_force;
        std::vector<double> forces;  // one power item each, taken in order
        double left;
    };
    // 1.2 - 0.55 leaves 0.65 and a second item leaves 0.1; 0.5 - 0.55 would be negative and stops
    // at 0. A force of -5 would raise 1.0 to 6.0, which is cut to 1.6.
    const Case cases[] = {
        {1.2, {0.55}, 0.65},      {0.5, {0.55}, 0.0}, {1.0, {0.55}, 0.45},
        {1.2, {0.55, 0.55}, 0.1}, {1.0, {-5.0}, 1.6},  // never above the level's largest launch
                                                       // force (500 × 0.0032)
    };
    for (const Case& c : cases) {
        SceneTree tree;
        DefaultPlayer* craft = tree.get_root()->add_child(make_craft({0.0f, 0.0f}));
        std::vector<double> told;
        craft->update_hud.connect([&told](double f) { told.push_back(f); });
        std::vector<Power*> items;
        for (double force : c.forces) {
            // Far from the craft at the origin, so physics reports no overlap and the calls below
            // are the sole pickups.
            items.push_back(place<Power>(tree, {500.0f, 500.0f}, "Power"));
            items.back()->force = force;
        }
        tree.step(DT);
        craft->used_force = c.used_force;
        for (Power* p : items) {
            p->_on_Area2D_body_entered(craft);
        }
        EXPECT_NEAR(craft->used_force, c.left, 1e-9) << c.used_force;
        // One HUD update per item, with the last one carrying the final value.
        ASSERT_EQ(told.size(), c.forces.size());
        EXPECT_NEAR(told.back(), c.left, 1e-9);
    }
}

TEST(Collectables, FlyingThroughPicksUpOnceThenFadesAndFrees) {
    SceneTree tree;
    Power* power = place<Power>(tree, {360.0f, 700.0f}, "Power");
    CollectableStar* star = place<CollectableStar>(tree, {360.0f, 500.0f}, "Star");
    // A NodeRef reads as null after its node is freed, so it can be polled where a plain pointer
    // could not.
    NodeRef<Node> power_ref(power), star_ref(star);
    DefaultPlayer* craft = tree.get_root()->add_child(make_craft({360.0f, 900.0f}));
    tree.step(DT);
    craft->_on_Aimer_released({0.0f, -1.0f});
    // Taken after the launch, which sets the force that the power item then reduces.
    const double launched = craft->used_force;

    // -1 means not freed yet; the loop stores the first frame in which the item is missing.
    int power_gone = -1, star_gone = -1;
    for (int frame = 1; frame <= 90; ++frame) {
        tree.step(DT);
        if (power_gone < 0 && power_ref.get() == nullptr) {
            power_gone = frame;
        }
        if (star_gone < 0 && star_ref.get() == nullptr) {
            star_gone = frame;
        }
    }
    // The craft was not slowed or stopped by either item.
    EXPECT_TRUE(craft->velocity.is_equal_approx({0.0f, -1.0f}));
    // 90 frames at 500 units per second cover 750, so the craft ends near y 150, past both items.
    EXPECT_NEAR(craft->get_global_position().y, 900.0f - 90 * 500.0f / 60.0f, 0.5f);
    // The circles overlap for several frames, yet 0.55 comes off once.
    EXPECT_NEAR(craft->used_force, launched - 0.55, 1e-9);
    EXPECT_EQ(craft->collected_stars, 1);
    ASSERT_GT(power_gone, 0);
    ASSERT_GT(star_gone, 0);
    // The circles (20 + 22) overlap after about 158 / 8.33 and 358 / 8.33 ticks; the
    // items are freed 0.5 s and 0.3 s after that.
    EXPECT_NEAR(power_gone, 19 + 30, 3);
    EXPECT_NEAR(star_gone, 43 + 18, 3);
}

TEST(Collectables, PickUpShrinksFadesAndChasesTheCraft) {
    SceneTree tree;
    // 300 units from the craft, so the pickup comes from the calls below and not from an overlap.
    CollectableStar* star = place<CollectableStar>(tree, {100.0f, 100.0f}, "Star");
    DefaultPlayer* craft = tree.get_root()->add_child(make_craft({400.0f, 100.0f}));
    tree.step(DT);
    star->_on_Area2D_body_entered(craft);
    star->_on_Area2D_body_entered(craft);
    EXPECT_EQ(craft->collected_stars, 1) << "an item acts once";
    EXPECT_EQ(star->collided_with.get(), craft);
    // Nine frames are 0.15 s, half of the star's 0.3 s fade, so the node still exists and can be
    // read.
    frames(tree, 9);
    EXPECT_LT(star->get_scale().x, 0.8f);
    EXPECT_LT(star->get_modulate().a, 0.6f);
    // From x 100 it has to cover more than 250 of the 300 units to the craft.
    EXPECT_GT(star->get_global_position().x, 350.0f) << "it trails the craft";
}

TEST(Collectables, BodiesThatAreNotThePlayerPassThrough) {
    SceneTree tree;
    Power* power = place<Power>(tree, {300.0f, 300.0f}, "Power");
    auto hole = std::make_unique<BlackHole>("Moving");
    hole->make_child<CollisionShape2D>("CollisionShape2D", 30.0f);
    hole->set_position({300.0f, 500.0f});
    BlackHole* moving = tree.get_root()->add_child(std::move(hole));
    // 8 units a frame carry the hole from y 500 to 20, over the item at 300 on the 25th frame.
    for (int i = 0; i < 60; ++i) {
        moving->set_position(moving->get_position() + Vec2{0.0f, -8.0f});
        tree.step(DT);
    }
    EXPECT_FALSE(power->is_collected());
    EXPECT_FALSE(power->is_queued_for_deletion());
}

TEST(Collectables, IdleAnimationsRepeatAtRandomMoments) {
    SceneTree tree;
    Power* power = place<Power>(tree, {0.0f, 0.0f}, "Power");
    CollectableStar* star = place<CollectableStar>(tree, {0.0f, 0.0f}, "Star");
    tree.step(DT);
    EXPECT_EQ(power->get_node_as<AnimationPlayer>("AnimationPlayer")->get_assigned_animation(),
              "idle");
    auto* timer = star->get_node_as<Timer>("Timer");
    EXPECT_FALSE(timer->is_stopped());
    EXPECT_GE(timer->get_wait_time(), 2.0);
    EXPECT_LE(timer->get_wait_time(), 7.0);

    // The first delay was already drawn during the step above, so the list starts with it.
    std::vector<double> delays{power->last_idle_delay};
    int star_idles = 0;
    star->get_node_as<AnimationPlayer>("AnimationPlayer")
        ->animation_started.connect([&star_idles](const std::string&) { ++star_idles; });
    // 30 s have room for four waits even if they all took the longest 7 s.
    for (int frame = 0; frame < 60 * 30; ++frame) {
        tree.step(DT);
        // A new draw is noticed by its changed value; two equal random doubles in a row would
        // count as one.
        if (power->last_idle_delay != delays.back()) {
            delays.push_back(power->last_idle_delay);
        }
    }
    EXPECT_GE(delays.size(), 4u);
    for (double d : delays) {
        EXPECT_GE(d, 2.0);
        EXPECT_LE(d, 7.0);
    }
    EXPECT_NE(delays[0], delays[1]);
    EXPECT_GE(star_idles, 4);
}

}  // namespace
}  // namespace kv
