/*
 * Tests moving circle bodies against each other. A move sweeps the mover's shapes along the
 * motion, finds the earliest contact with a body its mask allows, and stops a small margin short;
 * the report splits the motion into the part travelled and the part left. Shapes, transforms,
 * exceptions and tree membership are changed between moves to check that the next sweep sees them.
 * In most tests bodies have radius 10, so two of them touch at a centre distance of 20.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "PhysicsFixture.h"
#include "engine/physics/PhysicsWorld.h"

using namespace kv;

namespace {

class KinematicBody : public test::PhysicsFixture {};

// The gap a move leaves before the contact, used below as a tolerance.
constexpr float MARGIN = KinematicBody2D::SAFE_MARGIN;

// One sweep along the x axis; contact_x is not read when a case expects no hit.
struct SweepCase {
    const char* name;
    Vec2 obstacle;  ///< centre of a radius-10 obstacle; the mover (radius 10) starts at (0, 0)
    Vec2 motion;
    bool hits;
    float contact_x;  ///< mover's centre x at contact (when it hits)
};

class Sweep : public KinematicBody, public ::testing::WithParamInterface<SweepCase> {};

TEST_P(Sweep, StopsAtFirstContactOrMovesTheWholeWay) {
    const SweepCase& c = GetParam();
    KinematicBody2D* mover = body("Mover", {0, 0});
    KinematicBody2D* rock = body("Rock", c.obstacle);

    auto hit = mover->move_and_collide(c.motion);

    ASSERT_EQ(hit.has_value(), c.hits);
    if (!c.hits) {
        // The mover starts at the origin, so after a free move its position equals the motion.
        EXPECT_TRUE(mover->get_position().is_equal_approx(c.motion, 1e-4f));
        return;
    }
    EXPECT_EQ(hit->get_collider(), rock);
    EXPECT_FALSE(hit->started_overlapping);
    // Stopped just short of contact, never inside it.
    const float gap = mover->get_position().distance_to(c.obstacle) - 20.0f;
    EXPECT_GT(gap, 0.0f);
    // Half a margin is allowed for rounding and for contacts met at a slant.
    EXPECT_LT(gap, MARGIN * 1.5f);
    EXPECT_NEAR(mover->get_position().x, c.contact_x, 0.05f);
    // Nothing of the motion may be lost, as callers may use the remainder to slide or bounce.
    EXPECT_TRUE((hit->travel + hit->remainder).is_equal_approx(c.motion, 1e-4f));
    EXPECT_TRUE(hit->travel.is_equal_approx(mover->get_position(), 1e-5f));
    // The contact lies on the obstacle's circle, the normal points back at the mover.
    const Vec2 at_contact{c.contact_x, 0.0f};
    // Head-on this is (80 - 100, 0) normalised, or (-1, 0), and the contact point is (90, 0). For
    // the grazing case the mover stops at about x = 93.76 with a normal near (-0.31, -0.95).
    const Vec2 expected_normal = (at_contact - c.obstacle).normalized();
    EXPECT_TRUE(hit->normal.is_equal_approx(expected_normal, 1e-3f));
    EXPECT_TRUE(hit->position.is_equal_approx(c.obstacle + expected_normal * 10.0f, 1e-2f));
}

// Touching counts as a hit when the motion heads into the obstacle, as in 100 - 80 = 20, but not
// when it slides past at exactly 20. The short case ends 30 from the obstacle's centre, leaving 10
// free.
INSTANTIATE_TEST_SUITE_P(
    Cases, Sweep,
    ::testing::Values(
        SweepCase{"HeadOn", {100, 0}, {200, 0}, true, 80.0f},
        // Offset 19 of reach 20: contact where |(x - 100, 19)| = 20.
        SweepCase{"Grazing", {100, 19}, {200, 0}, true, 100.0f - std::sqrt(400.0f - 361.0f)},
        SweepCase{"TangentMiss", {100, 20}, {200, 0}, false, 0},
        SweepCase{"PassesWide", {100, 25}, {200, 0}, false, 0},
        SweepCase{"FallsShort", {100, 0}, {70, 0}, false, 0},
        SweepCase{"EndsExactlyTouching", {100, 0}, {80, 0}, true, 80.0f},
        SweepCase{"ObstacleBehind", {-100, 0}, {200, 0}, false, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(KinematicBody, StartingInsideReportsAtOnceWithoutMoving) {
    KinematicBody2D* mover = body("Mover", {0, 0});
    // The centres are 15 apart with a reach of 20, so the two overlap by 5 from the start.
    KinematicBody2D* rock = body("Rock", {15, 0});
    // Towards, away and standing still give the same answer: even a move that would lead out is
    // refused, so the caller has to separate the bodies itself.
    for (Vec2 motion : {Vec2{100, 0}, Vec2{-100, 0}, Vec2{0, 0}}) {
        auto hit = mover->move_and_collide(motion);
        ASSERT_TRUE(hit) << motion.x;
        EXPECT_EQ(hit->get_collider(), rock);
        EXPECT_TRUE(hit->started_overlapping);
        EXPECT_EQ(hit->travel, Vec2{});
        EXPECT_EQ(hit->remainder, motion);
        // The normal points from the rock to the mover, whatever the motion.
        EXPECT_TRUE(hit->normal.is_equal_approx({-1, 0}));
        EXPECT_EQ(mover->get_position(), Vec2{});
    }
}

TEST_F(KinematicBody, ZeroDisplacementReportsNothingWhenClear) {
    KinematicBody2D* mover = body("Mover", {0, 0});
    // The gap is 0.5, so nothing overlaps and a zero motion has nothing to report.
    body("Rock", {20.5f, 0.0f});
    EXPECT_FALSE(mover->move_and_collide({0, 0}));
    EXPECT_EQ(mover->get_position(), Vec2{});
}

TEST_F(KinematicBody, StopGapKeepsNextMoveOutOfOverlap) {
    KinematicBody2D* mover = body("Mover", {0, 0});
    // The offset of 3 makes the contact slanted, at x = 1000 - sqrt(391), about 980.23. The long
    // sweep also makes rounding errors larger, which the gap has to absorb.
    body("Rock", {1000, 3});
    ASSERT_TRUE(mover->move_and_collide({2000, 0}));
    auto again = mover->move_and_collide({5, 0});
    ASSERT_TRUE(again);
    EXPECT_FALSE(again->started_overlapping);
    // The mover already rests at the gap, so hardly any of the 5 units can be used.
    EXPECT_LT(again->travel.length(), MARGIN);
    // Backing off is free.
    EXPECT_FALSE(mover->move_and_collide({-5, 0}));
}

TEST_F(KinematicBody, FirstOfSeveralObstaclesIsTheCollider) {
    KinematicBody2D* mover = body("Mover", {0, 0});
    // Added before the nearer one, so taking the first body found would give the wrong collider.
    // The third is 60 off the path with a reach of 20.
    body("Far", {300, 0});
    KinematicBody2D* near = body("Near", {150, 5});
    body("Aside", {100, 60});
    auto hit = mover->move_and_collide({500, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->get_collider(), near);
}

// A pair blocks when the mover's mask and the rock's layer share a bit.
struct FilterCase {
    std::uint32_t mover_mask;
    std::uint32_t rock_layer;
    bool hits;
};

class LayerMask : public KinematicBody, public ::testing::WithParamInterface<FilterCase> {};

TEST_P(LayerMask, OnlyLayersInTheMoversMaskBlock) {
    const FilterCase& c = GetParam();
    KinematicBody2D* mover = body("Mover", {0, 0});
    mover->set_collision_mask(c.mover_mask);
    mover->set_collision_layer(0);  // the rock's mask must not matter
    KinematicBody2D* rock = body("Rock", {100, 0});
    rock->set_collision_layer(c.rock_layer);
    rock->set_collision_mask(0);
    EXPECT_EQ(mover->move_and_collide({200, 0}).has_value(), c.hits);
}

// In the third case 0b110 and 0b011 share bit 1. The last pair uses the top bit, which must
// survive as an unsigned value.
INSTANTIATE_TEST_SUITE_P(Cases, LayerMask,
                         ::testing::Values(FilterCase{1, 1, true}, FilterCase{0b10, 0b01, false},
                                           FilterCase{0b110, 0b011, true},
                                           FilterCase{0, 0xffffffffu, false},
                                           FilterCase{0x80000000u, 0x80000000u, true}));

TEST_F(KinematicBody, BitHelpersEditOneBitAndRefuseOutOfRange) {
    KinematicBody2D* b = body("B", {0, 0});
    // Bodies start with layer and mask 1, so adding bit 3 gives 0b1001, and trading mask bit 0 for
    // bit 31 gives 0x80000000.
    b->set_collision_layer_bit(3, true);
    b->set_collision_mask_bit(0, false);
    b->set_collision_mask_bit(31, true);
    // Shifting a 32-bit value by 32 or by a negative count is undefined in C++, so such bits must
    // be refused before the shift.
    b->set_collision_layer_bit(32, true);
    b->set_collision_mask_bit(-1, true);
    EXPECT_EQ(b->get_collision_layer(), 0b1001u);
    EXPECT_EQ(b->get_collision_mask(), 0x80000000u);
    EXPECT_TRUE(b->get_collision_layer_bit(3));
    EXPECT_FALSE(b->get_collision_layer_bit(40));
}

TEST_F(KinematicBody, AreasDisabledShapesAndExceptionsDoNotBlock) {
    KinematicBody2D* mover = body("Mover", {0, 0});
    // The four obstacles lie in a row at 50, 100, 150 and 200, and the sweep has to pass three of
    // them for different reasons to reach the wall.
    area("Zone", {50, 0}, 20);
    KinematicBody2D* ghost = body("Ghost", {100, 0});
    ghost->get_shapes().front()->set_disabled(true);
    KinematicBody2D* friendly = body("Friendly", {150, 0});
    mover->add_collision_exception_with(friendly);
    KinematicBody2D* wall = body("Wall", {200, 0});

    auto hit = mover->move_and_collide({300, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->get_collider(), wall);

    mover->remove_collision_exception_with(friendly);
    // The first move left the mover near the wall, so it goes back to the start before the second
    // sweep.
    mover->set_position({0, 0});
    EXPECT_EQ(mover->move_and_collide({300, 0})->get_collider(), friendly);
}

TEST_F(KinematicBody, CirclesFollowGlobalTransformAndScale) {
    // The rock's shape sits 25 right of it, inside a parent at (100, 0) scaled (2, 0.5):
    // centre (150, 0), radius 10 × 2, so the mover (radius 10) stops at x = 120.
    auto* holder = tree.get_root()->make_child<Node2D>("Holder");
    holder->set_position({100, 0});
    // The larger factor scales the radius. With 0.5 the radius would be 5 and the mover would stop
    // at x = 135.
    holder->set_scale({2.0f, 0.5f});
    auto* rock = holder->make_child<KinematicBody2D>("Rock");
    rock->make_child<CollisionShape2D>("Shape", 10.0f)->set_position({25, 0});
    KinematicBody2D* mover = body("Mover", {0, 0});

    auto hit = mover->move_and_collide({400, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->get_collider(), rock);
    EXPECT_NEAR(mover->get_position().x, 120.0f, 0.02f);
}

TEST_F(KinematicBody, ShapesAddedMovedOrRemovedLaterAreSeen) {
    KinematicBody2D* mover = body("Mover", {0, 0});
    // Made without the fixture's helper so that it starts with no shape; the first move then
    // passes straight through it.
    auto* rock = tree.get_root()->make_child<KinematicBody2D>("Rock");
    rock->set_position({100, 0});
    EXPECT_FALSE(mover->move_and_collide({200, 0}));

    mover->set_position({0, 0});
    auto* far = rock->make_child<CollisionShape2D>("Far", 10.0f);
    // In world space this is (100, 200), far off the mover's path, so a hit must come from the
    // other shape.
    far->set_position({0, 200});
    auto* near = rock->make_child<CollisionShape2D>("Near", 10.0f);
    // Shapes are listed in child order, so moving the node to the front has to reorder the body's
    // list as well.
    rock->move_child(near, 0);
    auto hit = mover->move_and_collide({200, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider_shape.get(), near);
    EXPECT_EQ(rock->get_shapes(), (std::vector<CollisionShape2D*>{near, far}));

    mover->set_position({0, 0});
    // The shape stays alive in this pointer but must no longer block, which shows that removal
    // from the body matters and not destruction.
    std::unique_ptr<Node> held = rock->remove_child(near);
    EXPECT_FALSE(mover->move_and_collide({200, 0}));
    EXPECT_EQ(rock->get_shapes(), (std::vector<CollisionShape2D*>{far}));
}

TEST_F(KinematicBody, MoverWithoutShapesMovesFreely) {
    auto* ghost = tree.get_root()->make_child<KinematicBody2D>("Ghost");
    body("Rock", {100, 0});
    // With no shape there is nothing to sweep, so the whole motion is applied.
    EXPECT_FALSE(ghost->move_and_collide({200, 0}));
    EXPECT_EQ(ghost->get_position(), (Vec2{200, 0}));
}

TEST_F(KinematicBody, TestMoveAsksFromAPoseAndMovesNothing) {
    KinematicBody2D* mover = body("Mover", {0, 0});
    KinematicBody2D* rock = body("Rock", {500, 500});
    // The mover's circle is centred on the body, so the turn of 1.3 radians changes nothing. From
    // here the rock is 100 away and contact comes after 80.
    const Transform2D pose = Transform2D::from_trs({400, 500}, 1.3f, {1, 1});

    KinematicCollision hit;
    EXPECT_TRUE(mover->test_move(pose, {200, 0}, &hit));
    EXPECT_EQ(hit.get_collider(), rock);
    EXPECT_NEAR(hit.travel.x, 80.0f, 0.02f);
    // Moving along y never comes nearer than 100, and a move of 50 ends short of the 80 needed.
    EXPECT_FALSE(mover->test_move(pose, {0, 200}));
    EXPECT_FALSE(mover->test_move(pose, {50, 0}));
    EXPECT_EQ(mover->get_position(), Vec2{});
    EXPECT_EQ(rock->get_position(), (Vec2{500, 500}));
}

TEST_F(KinematicBody, TestMoveTurnsOffsetShapesWithThePose) {
    KinematicBody2D* mover = tree.get_root()->make_child<KinematicBody2D>("Mover");
    mover->make_child<CollisionShape2D>("Nose", 5.0f)->set_position({0, -30});
    body("Rock", {0, -100});
    const Vec2 up{0, -60};
    // The nose starts at y = -30 with reach 5 + 10 = 15, so it meets the rock at y = -85, after 55
    // of the 60 units. Turned round it starts at +30 and ends at -30, still 70 away.
    EXPECT_TRUE(mover->test_move(Transform2D::from_trs({}, 0.0f, {1, 1}), up));
    // Turned half a circle, the nose trails 30 units behind and falls short.
    EXPECT_FALSE(mover->test_move(Transform2D::from_trs({}, 3.14159265f, {1, 1}), up));
}

TEST_F(KinematicBody, LeavingTheTreeLeavesTheWorld) {
    KinematicBody2D* mover = body("Mover", {0, 0});
    KinematicBody2D* rock = body("Rock", {100, 0});
    auto& world = tree.service<PhysicsWorld>();
    EXPECT_EQ(world.get_bodies().size(), 2u);

    // The pointer keeps the body alive, so only its leaving the tree can have taken it out of the
    // world.
    std::unique_ptr<Node> held = tree.get_root()->remove_child(rock);
    EXPECT_EQ(world.get_bodies().size(), 1u);
    EXPECT_FALSE(mover->move_and_collide({200, 0}));

    mover->set_position({0, 0});
    // Entering the tree again registers the body anew, with no further call needed.
    tree.get_root()->add_child_node(std::move(held));
    EXPECT_TRUE(mover->move_and_collide({200, 0}));
}

TEST_F(KinematicBody, FreedColliderEmptiesTheReportedHandle) {
    KinematicBody2D* mover = body("Mover", {0, 0});
    KinematicBody2D* rock = body("Rock", {100, 0});
    auto hit = mover->move_and_collide({200, 0});
    ASSERT_TRUE(hit);
    rock->queue_free();
    // Freeing is deferred, so the body is gone only after this tick. The collision report outlives
    // it and must not keep a dangling pointer.
    tick();
    EXPECT_EQ(hit->get_collider(), nullptr);
    EXPECT_FALSE(mover->move_and_collide({200, 0}));
}

TEST_F(KinematicBody, NonFiniteMoveIsRefusedWithoutMoving) {
    // A start away from the origin tells a refused move from one that resets the position.
    KinematicBody2D* mover = body("Mover", {5, 5});
    body("Rock", {100, 0});
    // Comparisons with NaN are false, so a sweep without its own check could take it for a free
    // path and spoil the position.
    const float nan = std::nanf("");
    EXPECT_FALSE(mover->move_and_collide({nan, 0.0f}));
    EXPECT_FALSE(mover->move_and_collide({INFINITY, 0.0f}));
    EXPECT_FALSE(mover->test_move(mover->get_global_transform(), {0.0f, nan}));
    EXPECT_EQ(mover->get_position(), (Vec2{5, 5}));
}

TEST_F(KinematicBody, ShapeRefusesNegativeRadius) {
    CollisionShape2D shape("S", 12.0f);
    // Both refused values leave the earlier radius in place rather than clamping it to zero.
    shape.set_radius(-3.0f);
    shape.set_radius(std::nanf(""));
    EXPECT_EQ(shape.get_radius(), 12.0f);
}

}  // namespace
