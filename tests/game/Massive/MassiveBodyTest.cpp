/*
 * Creates black holes and planets from the game's templates and checks what mass and the
 * anti-matter flag do to their size, mass sign, particles and pull. Values are set before a body
 * joins the scene tree, and the checks read it afterwards. The last test keeps one Gravity::Field
 * through a series of changes and holds it to exact agreement with the calculation that keeps no
 * state.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/physics/CollisionShape2D.h"
#include "engine/render/CPUParticles2D.h"
#include "engine/scene/SceneTree.h"
#include "engine/scene/Templates.h"
#include "game/GameTemplates.h"
#include "game/Massive/BlackHole.h"
#include "game/Massive/Gravity.h"
#include "game/Massive/Planet.h"

namespace kv {
namespace {

class MassiveBodies : public ::testing::Test {
  protected:
    // Runs before each test, because add looks its templates up by name.
    void SetUp() override { register_game_templates(); }

    // The tree takes ownership of the body, so the returned pointer is good only while the node
    // stays there. flag_first selects the order of the two setters, because the sign of the
    // resulting mass depends on it.
    template <class T>
    T* add(const std::string& name, double mass, bool anti_matter = false,
           bool flag_first = false) {
        auto body = Templates::instantiate_as<T>(name);
        EXPECT_TRUE(body);
        if (flag_first) {
            body->set_anti_matter(anti_matter);
            body->set_mass(mass);
        } else {
            body->set_mass(mass);
            body->set_anti_matter(anti_matter);
        }
        return tree.get_root()->add_child(std::move(body));
    }

    // Reads the circle used for collisions, so tests can compare it with the radius the body
    // reports.
    static float shape_radius(const MassiveCore* body) {
        return body->get_collision_shape()->get_radius();
    }

    SceneTree tree;
};

TEST_F(MassiveBodies, BlackHoleGrowsWithItsMass) {
    const std::pair<double, double> table[] = {{0, 30.0},    {50, 35.28},  {100, 39.59},
                                               {200, 46.56}, {500, 61.43}, {1000, 78.28}};
    for (auto [mass, radius] : table) {
        const BlackHole* hole = add<BlackHole>("Massive/BlackHole", mass);
        EXPECT_NEAR(hole->get_radius(), radius, 0.01) << mass;
        EXPECT_NEAR(shape_radius(hole), radius, 0.01) << mass;
        // The sprite is scaled relative to the massless radius of 30: at mass 200 that is 46.56 /
        // 30 = 1.552.
        EXPECT_NEAR(hole->get_node_as<Node2D>("Sprite")->get_scale().x, hole->get_radius() / 30.0,
                    1e-5);
    }
}

TEST_F(MassiveBodies, PlanetGrowsWithItsMassAndKeepsItsOwnCircle) {
    const std::pair<double, double> table[] = {
        {0, 30.0}, {1, 34.42}, {10, 43.89}, {100, 58.21}, {1000, 77.58}};
    // All planets are created before any is measured. If they shared one circle, each would show
    // the size of the last one set, 77.58, and the earlier rows would fail.
    std::vector<const Planet*> planets;
    for (auto [mass, radius] : table) {
        planets.push_back(add<Planet>("Massive/Planet", mass));
    }
    for (std::size_t i = 0; i < planets.size(); ++i) {
        EXPECT_NEAR(planets[i]->get_radius(), table[i].second, 0.01) << table[i].first;
        EXPECT_NEAR(shape_radius(planets[i]), table[i].second, 0.01) << table[i].first;
    }
}

TEST_F(MassiveBodies, AntiMatterLookFollowsTheFlagAndTheMassSignFollowsTheOrder) {
    struct Case {
        const char* what;
        bool flag_first;
        double mass_after;
    };
    // Setting the flag negates a mass that is already there, while a mass set after the flag keeps
    // its sign. The look is the same in both orders.
    const Case cases[] = {
        {"mass then flag", false, -200.0},
        {"flag then mass", true, 200.0},
    };
    for (const Case& c : cases) {
        const BlackHole* hole = add<BlackHole>("Massive/BlackHole", 200.0, true, c.flag_first);
        EXPECT_EQ(hole->get_mass(), c.mass_after) << c.what;
        // This is the radius of mass 200 in the growth table, so -200 and 200 give the same size.
        EXPECT_NEAR(hole->get_radius(), 46.56, 0.01) << c.what;
        EXPECT_TRUE(hole->get_outward()->is_visible()) << c.what;
        EXPECT_TRUE(hole->get_outward()->is_emitting()) << c.what;
        EXPECT_FALSE(hole->get_inward()->is_visible()) << c.what;
        EXPECT_FALSE(hole->get_inward()->is_emitting()) << c.what;
        EXPECT_TRUE(hole->get_node_as<CanvasItem>("AntiMatterBlackHoleSign")->is_visible());
    }
    const BlackHole* plain = add<BlackHole>("Massive/BlackHole", 100.0);
    EXPECT_TRUE(plain->get_inward()->is_visible());
    EXPECT_FALSE(plain->get_outward()->is_visible());
    EXPECT_FALSE(plain->get_node_as<CanvasItem>("AntiMatterBlackHoleSign")->is_visible());
}

TEST_F(MassiveBodies, AMasslessBlackHoleHasTheBaseSizeAndNoPull) {
    const BlackHole* hole = add<BlackHole>("Massive/BlackHole", 0.0);
    EXPECT_NEAR(hole->get_radius(), 30.0, 1e-9);
    // The cast is there because the list refers to non-const bodies; the calculation is only asked
    // for the pull at one point.
    std::vector<NodeRef<MassiveCore>> bodies{const_cast<BlackHole*>(hole)};
    EXPECT_EQ(Gravity::calculate_gravity(bodies, {100.0f, 100.0f}), Vec2{});
}

TEST_F(MassiveBodies, FreezeSlowsTheShownParticlesAndLeavesTheMass) {
    struct Case {
        double mass;
        bool anti_matter;
        bool inward_slowed;
    };
    // The third row is the edge case: a hole of mass 0 without the flag slows its outward
    // particles, as the anti-matter one does.
    const Case cases[] = {{100, false, true}, {100, true, false}, {0, false, false}};
    for (const Case& c : cases) {
        BlackHole* hole = add<BlackHole>("Massive/BlackHole", c.mass, c.anti_matter);
        const double mass = hole->get_mass();
        hole->freez();
        // Freezing raises the lifetime from 2 to 7 for one of the two emitters and leaves the
        // other at 2; unfreezing must bring both back to 2.
        EXPECT_EQ(hole->get_inward()->get_lifetime(), c.inward_slowed ? 7.0f : 2.0f) << c.mass;
        EXPECT_EQ(hole->get_outward()->get_lifetime(), c.inward_slowed ? 2.0f : 7.0f) << c.mass;
        EXPECT_EQ(hole->get_mass(), mass);
        hole->unfreez();
        EXPECT_EQ(hole->get_inward()->get_lifetime(), 2.0f);
        EXPECT_EQ(hole->get_outward()->get_lifetime(), 2.0f);
    }
}

TEST_F(MassiveBodies, BlackHoleWithoutItsEffectsKeepsItsTemplateSize) {
    // Built by hand with a collision circle but no sprite or particles. With the full template a
    // mass of 1000 gives radius 78.28; here the mass is stored and the size stays 30.
    auto bare = std::make_unique<BlackHole>("Bare");
    bare->make_child<CollisionShape2D>("CollisionShape2D", 30.0f);
    bare->set_mass(1000.0);
    const BlackHole* hole = tree.get_root()->add_child(std::move(bare));
    EXPECT_EQ(hole->get_mass(), 1000.0);
    EXPECT_EQ(hole->get_radius(), 30.0);
    EXPECT_EQ(shape_radius(hole), 30.0f);
}

TEST_F(MassiveBodies, TemplatesCarryTheirTags) {
    const Planet* planet = add<Planet>("Massive/Planet", 100.0);
    EXPECT_TRUE(planet->is_in_group("massive"));
    EXPECT_TRUE(planet->is_in_group("target"));
    EXPECT_FALSE(planet->is_in_group("deadly"));
    const BlackHole* hole = add<BlackHole>("Massive/BlackHole", 100.0);
    EXPECT_TRUE(hole->is_in_group("massive"));
    EXPECT_TRUE(hole->is_in_group("deadly"));
}

TEST_F(MassiveBodies, AKeptFieldFollowsMovedChangedAndFreedBodiesBitForBit) {
    std::vector<NodeRef<MassiveCore>> bodies;
    for (int i = 0; i < 10; ++i) {  // more than one lane vector holds
        BlackHole* hole = add<BlackHole>("Massive/BlackHole", 40.0 + 7.0 * i);
        hole->set_position({60.0f * i, 300.0f + 20.0f * i});
        bodies.emplace_back(hole);
    }
    // One field serves all the steps below, so anything it keeps from an earlier call must not
    // leak into a later answer.
    Gravity::Field field;
    const Vec2 point{200.0f, 900.0f};
    // Compares with EXPECT_EQ and no tolerance: even a rounding difference between the two ways of
    // summing fails.
    auto expect_same = [&](const char* what) {
        EXPECT_EQ(field.at(bodies, point), Gravity::calculate_gravity(bodies, point)) << what;
    };
    expect_same("first step");
    expect_same("again");
    bodies[3]->set_position({420.0f, 180.0f});
    expect_same("a body moved");
    bodies[9]->set_mass(-25.0);
    expect_same("a mass changed");
    // Removing the body frees it, and the reference in the list turns null. The list still has ten
    // entries, so both calculations must cope with an empty one in the middle.
    bodies[4]->get_parent()->remove_child(bodies[4].get());
    ASSERT_FALSE(bodies[4]);
    expect_same("a body freed");
    expect_same("still freed");
    // Now the list itself shrinks, from ten entries to nine and then to none, where the pull must
    // be exactly zero despite the earlier calls.
    bodies.pop_back();
    expect_same("a shorter list");
    bodies.clear();
    EXPECT_EQ(field.at(bodies, point), Vec2{});
}

}  // namespace
}  // namespace kv
