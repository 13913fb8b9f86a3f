/*
 * Flies a bare craft into a gate entry and follows frame by frame how it is swallowed, moved to
 * the exit and shown again. The fixture builds the world, joins it to the tree, steps once and
 * only then launches. The passage tests first step until the craft stops ticking and look at later
 * events from that frame on. The last test leaves the craft out and checks how the gates spin and
 * how freezing holds them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

#include "engine/physics/CollisionShape2D.h"
#include "engine/render/CPUParticles2D.h"
#include "engine/scene/SceneTree.h"
#include "game/Player/DefaultPlayer.h"
#include "game/StarGate/StarGateEntry.h"
#include "game/StarGate/StarGateExit.h"
#include "game/StarGate/StarGateExit2.h"

namespace kv {
namespace {

constexpr double DT = 1.0 / 60.0;
constexpr double PI = std::numbers::pi;

std::unique_ptr<DefaultPlayer> make_craft(Vec2 at) {
    // The craft gets just a few parts: a collision circle of radius 20, which later fixes where it
    // stops, and an exhaust under Skin. No aimer is added, so the fixture launches it by calling
    // the release handler itself.
    auto craft = std::make_unique<DefaultPlayer>("SpaceShip");
    craft->make_child<CollisionShape2D>("CollsionDetecter", 20.0f);
    auto* skin = craft->make_child<Node2D>("Skin");
    skin->make_child<CPUParticles2D>("Exhaust");
    craft->set_position(at);
    return craft;
}

/// A craft flying straight up into an entry at (360, 800) whose exit stands at (100, 200).
struct GateFixture {
    SceneTree tree;
    Node2D* world = nullptr;
    DefaultPlayer* craft = nullptr;
    StarGateEntry* entry = nullptr;
    StarGateExit* exit = nullptr;

    explicit GateFixture(std::unique_ptr<StarGateExit> made_exit, bool linked = true) {
        auto w = std::make_unique<Node2D>("World");
        auto e = std::make_unique<StarGateEntry>("Entry");
        e->set_position({360.0f, 800.0f});
        if (linked) {
            // The path is relative to the entry: up to World, then down to the sibling named Exit.
            // The name given to the exit below has to match.
            e->exit_path = NodePath("../Exit");
        }
        entry = w->add_child(std::move(e));
        made_exit->set_name("Exit");
        made_exit->set_position({100.0f, 200.0f});
        exit = w->add_child(std::move(made_exit));
        craft = w->add_child(make_craft({360.0f, 1000.0f}));
        world = tree.get_root()->add_child(std::move(w));
        tree.step(DT);
        craft->_on_Aimer_released({0.0f, -1.0f});
    }

    /// Steps until the craft stops ticking (swallowed); returns the frames taken.
    int fly_to_entry() {
        // Physics processing going off is the sign of contact. 120 frames are two seconds; after
        // that -1 says that the craft never arrived, and the callers' checks for more than 0 turn
        // it into a failure.
        for (int frame = 1; frame <= 120; ++frame) {
            tree.step(DT);
            if (!craft->is_physics_processing()) {
                return frame;
            }
        }
        return -1;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            tree.step(DT);
        }
    }
};

TEST(StarGate, PassageThroughEitherExitType) {
    struct Case {
        const char* label;
        bool type2;
        float exit_rotation;
        Vec2 leaving;  // expected velocity after the exit
    };
    // A type 1 exit passes the velocity on whatever its rotation. Type 2 points it along its own
    // rotation, (cos, sin): 0 gives (1, 0) and pi / 2 gives (0, 1), which is down because y grows
    // downwards.
    const Case cases[] = {
        {"type 1 keeps the velocity", false, 1.0f, {0.0f, -1.0f}},
        {"type 2 turned by pi/2 sends it down", true, static_cast<float>(PI / 2), {0.0f, 1.0f}},
        {"type 2 unturned sends it right", true, 0.0f, {1.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        std::unique_ptr<StarGateExit> made =
            c.type2 ? std::make_unique<StarGateExit2>() : std::make_unique<StarGateExit>();
        // With a spin the exit would keep turning before the craft arrives, and the leaving
        // direction would no longer match the rotation set here.
        made->radial_velocity = 0.0;
        made->set_rotation(c.exit_rotation);
        GateFixture f(std::move(made));
        ASSERT_GT(f.fly_to_entry(), 0) << c.label;

        // Swallowed: hidden at the exit, waiting; the exit swells.
        EXPECT_FALSE(f.craft->is_visible()) << c.label;
        EXPECT_TRUE(f.craft->get_global_position().is_equal_approx({100.0f, 200.0f}, 1e-3f));
        EXPECT_TRUE(f.craft->velocity.is_equal_approx(c.leaving, 1e-5f)) << c.label;
        EXPECT_FALSE(f.craft->get_exhaust()->is_emitting());
        EXPECT_TRUE(f.craft->active);

        // Frames after the contact at which each step of the sequence shows.
        int shown = -1, burning = -1, full = -1;
        // Forty frames leave ten to spare after the last step, which is due at 0.5 s * 60 = 30.
        for (int frame = 1; frame <= 40; ++frame) {
            f.frames(1);
            if (shown < 0 && f.craft->is_visible()) {
                shown = frame;
                EXPECT_TRUE(f.craft->is_physics_processing()) << c.label;
            }
            if (burning < 0 && f.craft->get_exhaust()->is_emitting()) {
                burning = frame;
            }
            if (full < 0 && f.craft->get_exhaust()->get_amount() == 50) {
                full = frame;
            }
        }
        EXPECT_NEAR(shown, 6, 1) << "shown again 0.1 s after the contact: " << c.label;
        EXPECT_NEAR(burning, 12, 1) << "exhaust again at 0.2 s: " << c.label;
        EXPECT_NEAR(full, 30, 1) << "exhaust ramp ends at 0.5 s: " << c.label;
        EXPECT_FLOAT_EQ(f.exit->get_scale().x, 1.0f);

        // It flies on from the exit along the leaving velocity.
        Vec2 moved = f.craft->get_global_position() - Vec2{100.0f, 200.0f};
        // Both vectors have length 1, so a dot product above 0.99 allows a deviation of about 8
        // degrees.
        EXPECT_GT(moved.normalized().dot(c.leaving), 0.99f) << c.label;
    }
}

TEST(StarGate, EntryWithoutExitHoldsTheCraftWhereItTouched) {
    GateFixture f(std::make_unique<StarGateExit>(), false);
    ASSERT_GT(f.fly_to_entry(), 0);
    const Vec2 stopped = f.craft->get_global_position();
    f.frames(60);
    EXPECT_TRUE(f.craft->is_visible());
    EXPECT_FALSE(f.craft->is_physics_processing());
    EXPECT_EQ(f.craft->get_global_position(), stopped);
    // The craft comes from below, so it stops where the two circles touch: the entry's y plus both
    // radii.
    EXPECT_NEAR(stopped.y, 800.0f + StarGateEntry::RADIUS + 20.0f, 1.0f);
}

TEST(StarGate, SpinPerFrameStopsWhileFrozen) {
    SceneTree tree;
    auto* entry = tree.get_root()->make_child<StarGateEntry>();
    auto* exit = tree.get_root()->make_child<StarGateExit>();
    auto unspun = std::make_unique<StarGateExit2>();
    // A gate without spin has nothing to do per frame; it is here to show that unfreez() does not
    // switch its processing on.
    unspun->radial_velocity = 0.0;
    StarGateExit2* still = tree.get_root()->add_child(std::move(unspun));
    for (int i = 0; i < 10; ++i) {
        tree.step(DT);
    }
    // The spin is counted per frame, not per second: ten frames of 0.01 turn the entry by 0.1, and
    // ten of 0.005 turn the exit by 0.05.
    EXPECT_NEAR(entry->get_rotation(), 0.1f, 1e-5f);
    EXPECT_NEAR(exit->get_rotation(), 0.05f, 1e-5f);

    // The gates are of different types, so they are cast to their shared base to fit in one list.
    for (Freezable* gate : {static_cast<Freezable*>(entry), static_cast<Freezable*>(exit),
                            static_cast<Freezable*>(still)}) {
        gate->freez();
    }
    const float held = entry->get_rotation();
    for (int i = 0; i < 10; ++i) {
        tree.step(DT);
    }
    EXPECT_EQ(entry->get_rotation(), held);
    EXPECT_NEAR(exit->get_rotation(), 0.05f, 1e-5f);

    entry->unfreez();
    exit->unfreez();
    still->unfreez();
    tree.step(DT);
    EXPECT_NEAR(entry->get_rotation(), held + 0.01f, 1e-5f);
    EXPECT_NEAR(exit->get_rotation(), 0.055f, 1e-5f);
    EXPECT_EQ(still->get_rotation(), 0.0f);
    EXPECT_FALSE(still->is_processing());

    // The spin wraps at a full turn.
    entry->set_rotation(static_cast<float>(2 * PI - 0.005));
    tree.step(DT);
    EXPECT_NEAR(entry->get_rotation(), 0.005f, 1e-4f);
}

}  // namespace
}  // namespace kv
