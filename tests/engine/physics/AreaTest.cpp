/*
 * Checks when an area reports bodies entering and leaving. After each physics tick the area
 * compares the bodies it overlaps with those it knew before, and emits a signal for each
 * difference. Changes of mask, pause state, monitoring or tree membership alter that remembered
 * set, so they decide what the next tick reports. The fixture writes reports to a log, and the
 * tests compare the whole log so that order and repeats count too.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PhysicsFixture.h"

using namespace kv;

namespace {

/// Records the area's reports as "+Name" / "-Name".
class AreaReports : public test::PhysicsFixture {
  protected:
    // Runs before each test body, so the logging handlers are connected ahead of handlers a test
    // adds later.
    void SetUp() override {
        zone = area("Zone", {0, 0}, 50);
        zone->body_entered.connect([this](Node* n) { log.push_back("+" + n->get_name()); });
        zone->body_exited.connect([this](Node* n) { log.push_back("-" + n->get_name()); });
    }

    // Not owned: the tree holds the area, and a test that destroys it must clear this pointer.
    Area2D* zone = nullptr;
    std::vector<std::string> log;
};

TEST_F(AreaReports, EntryOncePerEntryAndAgainAfterLeaving) {
    KinematicBody2D* ship = body("Ship", {200, 0});
    tick();
    EXPECT_TRUE(log.empty());

    // The reach is 50 + 10 = 60, and the centres are 55 apart.
    ship->set_position({55, 0});  // overlapping by 5
    tick();
    tick();
    ship->set_position({20, 0});
    tick();
    EXPECT_EQ(log, (std::vector<std::string>{"+Ship"}));
    EXPECT_TRUE(zone->overlaps_body(ship));

    ship->set_position({60, 0});  // exactly touching is outside
    tick();
    ship->set_position({30, 0});
    tick();
    EXPECT_EQ(log, (std::vector<std::string>{"+Ship", "-Ship", "+Ship"}));
}

TEST_F(AreaReports, SeveralBodiesEnterInOneTickInWorldOrder) {
    body("A", {10, 0});
    body("B", {-10, 0});
    body("Outside", {500, 0});
    tick();
    EXPECT_EQ(log, (std::vector<std::string>{"+A", "+B"}));
    EXPECT_EQ(zone->get_overlapping_bodies().size(), 2u);
}

TEST_F(AreaReports, ChecksRunAfterEachPhysicsTickNotEachFrame) {
    // At this rate one frame holds two physics ticks, so a check made once per frame would find
    // the ship outside and log nothing.
    tree.set_physics_ticks_per_second(120);
    KinematicBody2D* ship = body("Ship", {200, 0});
    int ticks_seen = 0;
    tree.physics_frame.connect([&] {
        // Moves in on the first tick of the frame, out on the second.
        ship->set_position(++ticks_seen % 2 == 1 ? Vec2{0, 0} : Vec2{200, 0});
    });
    tick();
    EXPECT_EQ(log, (std::vector<std::string>{"+Ship", "-Ship"}));
}

TEST_F(AreaReports, IgnoresBodiesOutsideItsMaskAndOtherAreas) {
    KinematicBody2D* other_layer = body("OtherLayer", {0, 0});
    // Layer bit 1 is not in the area's mask yet. The neighbour area added next overlaps as well,
    // yet areas are not reported as bodies.
    other_layer->set_collision_layer(0b10);
    area("Neighbour", {10, 0}, 20);
    tick();
    EXPECT_TRUE(log.empty());

    // The body has not moved, so widening the mask alone turns it into an entry on the next tick.
    zone->set_collision_mask_bit(1, true);
    tick();
    EXPECT_EQ(log, (std::vector<std::string>{"+OtherLayer"}));
}

TEST_F(AreaReports, PausedAreaReportsNothingUntilItRunsAgain) {
    KinematicBody2D* ship = body("Ship", {200, 0});
    tree.set_paused(true);
    ship->set_position({0, 0});
    tick();
    EXPECT_TRUE(log.empty());

    // Process mode lets the area run while the tree stays paused, and it then notices the ship
    // that moved in meanwhile.
    zone->set_pause_mode(PauseMode::Process);
    tick();
    EXPECT_EQ(log, (std::vector<std::string>{"+Ship"}));
}

TEST_F(AreaReports, StoppedMonitoringForgetsQuietlyAndReportsAgainOnRestart) {
    body("Ship", {0, 0});
    tick();
    // Switching off clears the remembered bodies without an exit report, which is why the ship
    // counts as new after the restart.
    zone->set_monitoring(false);
    tick();
    EXPECT_EQ(log, (std::vector<std::string>{"+Ship"}));
    zone->set_monitoring(true);
    tick();
    EXPECT_EQ(log, (std::vector<std::string>{"+Ship", "+Ship"}));
}

TEST_F(AreaReports, BodyRemovedFromTreeExitsAndFreedBodyIsDropped) {
    KinematicBody2D* kept = body("Kept", {0, 0});
    KinematicBody2D* doomed = body("Doomed", {10, 0});
    tick();
    // Keeping the returned pointer holds the body alive outside the tree, so its exit can still be
    // reported by name. The freed body gets no exit, since there is no node left to pass.
    std::unique_ptr<Node> held = tree.get_root()->remove_child(kept);
    doomed->queue_free();
    tick();  // frees Doomed at the end of this frame
    tick();
    EXPECT_EQ(log, (std::vector<std::string>{"+Kept", "+Doomed", "-Kept"}));
    EXPECT_TRUE(zone->get_overlapping_bodies().empty());
}

TEST_F(AreaReports, AreaReEnteringTheTreeReportsAfresh) {
    body("Ship", {0, 0});
    tick();
    // The area loses its remembered bodies on leaving the tree, again without an exit report.
    std::unique_ptr<Node> held = tree.get_root()->remove_child(zone);
    tick();
    tree.get_root()->add_child_node(std::move(held));
    tick();
    EXPECT_EQ(log, (std::vector<std::string>{"+Ship", "+Ship"}));
}

TEST_F(AreaReports, HandlerMayDestroyTheAreaMidReport) {
    body("A", {10, 0});
    body("B", {-10, 0});
    zone->body_entered.connect([this](Node*) {
        if (zone) {
            // The area is destroyed at the end of this block, while its own signal is still being
            // emitted. The logging handler ran first, so A is already in the log.
            std::unique_ptr<Node> gone = tree.get_root()->remove_child(zone);
            zone = nullptr;
        }
    });
    tick();  // must not touch the destroyed area for B
    EXPECT_EQ(log, (std::vector<std::string>{"+A"}));
}

TEST_F(AreaReports, HandlerMovingTheBodyOutIsReportedNextTick) {
    KinematicBody2D* ship = body("Ship", {0, 0});
    // The move happens in the middle of a check, so the exit is left to the next tick's
    // comparison.
    zone->body_entered.connect([ship](Node*) { ship->set_position({300, 0}); });
    tick();
    tick();
    EXPECT_EQ(log, (std::vector<std::string>{"+Ship", "-Ship"}));
}

}  // namespace
