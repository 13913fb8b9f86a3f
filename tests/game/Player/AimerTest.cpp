/*
 * Checks how a pull on the craft becomes a launch. The raw drag is shaped by a curve and a cap,
 * and the shaped length decides whether a release launches or springs back and sets the colour of
 * the predicted path. Input reaches the aimer in two ways: as mouse events pushed into the tree
 * and handled in the next frame, or through external_mouse_position together with direct calls to
 * grab(), start_aiming() and release().
 */
#include <gtest/gtest.h>

#include <cmath>

#include "CraftTestSupport.h"
#include "engine/input/InputEvent.h"

namespace kv {
namespace {

using test::CraftFixture;

TEST(Aimer, DragIsSoftenedBelowHalfTheLimitAndCappedAtIt) {
    struct Case {
        double limit;
        double drag;
        double counted;
    };
    // Below half the limit the drag is weakened, from there to the limit it counts in full, and
    // beyond that it is cut: with limit 500, 125 counts as 94.25, 400 as 400 and 1000 as 500. The
    // rows ending in 55.0 give the raw drag that reaches the launch threshold under three limits.
    const Case cases[] = {
        {500, 0, 0},      {500, 125, 94.25}, {500, 250, 250},     {500, 400, 400},
        {500, 1000, 500}, {500, 91.1, 55.0}, {1000, 124.3, 55.0}, {2000, 172.0, 55.0},
    };
    Aimer aimer;
    for (const Case& c : cases) {
        aimer.max_stretching_distance = c.limit;
        const Vec2 q = aimer.modify_local_mouse_pos({0.0f, static_cast<float>(c.drag)});
        EXPECT_NEAR(q.length(), c.counted, 0.1) << c.drag << " of " << c.limit;
        if (c.drag > 0) {
            EXPECT_NEAR(q.normalized().y, 1.0f, 1e-6f);
        }
    }
    // The curve itself starts at 1, not 0, and returns its input unchanged past the threshold. A
    // drag of 0 still counts as 0 in the table above.
    EXPECT_EQ(Aimer::almostIdentity(0.0, 250.0), 1.0);
    EXPECT_EQ(Aimer::almostIdentity(300.0, 250.0), 300.0);
}

TEST(Aimer, OnlyAPressWithinTheGrabRadiusGrabs) {
    // The radius of 55 is inclusive. Each distance gets a fresh fixture, so a grab in the first
    // round cannot carry over into the second.
    for (const auto& [dx, grabs] : {std::pair{55.0f, true}, std::pair{56.0f, false}}) {
        CraftFixture f;
        f.runner.tree().push_input(
            InputEvent::mouse_button({360.0f + dx, 1100.0f}, InputEvent::MOUSE_LEFT, true));
        f.runner.step_frame();
        EXPECT_EQ(f.aimer().grabbed, grabs) << dx;
    }
}

TEST(Aimer, PointerDragAndReleaseLaunchTheCraft) {
    CraftFixture f;
    // A length cannot be -1, so this value marks that the HUD has been told nothing.
    double told = -1.0;
    std::optional<Vec2> launched;
    f.aimer().update_hud.connect([&](double v) { told = v; });
    f.aimer().released.connect([&](Vec2 v) { launched = v; });
    SceneTree& tree = f.runner.tree();
    tree.push_input(InputEvent::mouse_button({360.0f, 1100.0f}, InputEvent::MOUSE_LEFT, true));
    f.runner.step_frame();
    // The drag is (20, 200), about 201 long and well past the 91.1 that shapes to 55, so the
    // release launches.
    tree.push_input(InputEvent::mouse_motion({380.0f, 1300.0f}));
    f.runner.step_frame();
    EXPECT_TRUE(f.aimer().is_aiming());
    EXPECT_FALSE(f.aimer().get_path_points().empty());
    EXPECT_EQ(told, -1.0);  // nothing for the HUD while aiming
    tree.push_input(InputEvent::mouse_button({380.0f, 1300.0f}, InputEvent::MOUSE_LEFT, false));
    f.runner.step_frame();
    ASSERT_TRUE(launched.has_value());
    EXPECT_NEAR(told, launched->length(), 1e-6);
    EXPECT_TRUE(f.craft().active);
    EXPECT_EQ(f.runner.level()->aimer.get(), nullptr);  // freed at the end of that frame
    EXPECT_LT(launched->y, 0.0f);                       // opposite to the drag
}

TEST(Aimer, AReleaseUnheardDuringThePauseDropsTheAim) {
    CraftFixture f;
    std::optional<Vec2> launched;
    f.aimer().released.connect([&](Vec2 v) { launched = v; });
    SceneTree& tree = f.runner.tree();
    tree.push_input(InputEvent::mouse_button({360.0f, 1100.0f}, InputEvent::MOUSE_LEFT, true));
    f.runner.step_frame();
    tree.push_input(InputEvent::mouse_motion({380.0f, 1300.0f}));
    // Several frames give the zoom time to rise above 1; otherwise the check for its reset further
    // down would prove nothing.
    for (int i = 0; i < 10; ++i) {
        f.runner.step_frame();
    }
    ASSERT_TRUE(f.aimer().is_aiming());
    ASSERT_GT(f.runner.level()->zoom, 1.0);  // out past the zoom ellipse
    tree.set_paused(true);
    // This release arrives while the tree is paused, and the aimer does not hear it. The first
    // frame after the pause must drop the grab, the path and the zoom, or the aim would hang on
    // with no button held.
    tree.push_input(InputEvent::mouse_button({380.0f, 1300.0f}, InputEvent::MOUSE_LEFT, false));
    f.runner.step_frame();
    tree.set_paused(false);
    f.runner.step_frame();
    EXPECT_FALSE(f.aimer().grabbed);
    EXPECT_FALSE(f.aimer().is_aiming());
    EXPECT_TRUE(f.aimer().get_path_points().empty());
    EXPECT_EQ(f.runner.level()->zoom, 1.0);
    // A tap far from the craft afterwards is no launch.
    tree.push_input(InputEvent::mouse_button({600.0f, 300.0f}, InputEvent::MOUSE_LEFT, true));
    f.runner.step_frame();
    tree.push_input(InputEvent::mouse_button({600.0f, 300.0f}, InputEvent::MOUSE_LEFT, false));
    f.runner.step_frame();
    EXPECT_FALSE(launched.has_value());
    EXPECT_FALSE(f.craft().active);
}

TEST(Aimer, PathAndColourFollowTheShapedDrag) {
    struct Case {
        float drag;
        bool has_path;
        Color color;
    };
    // Red is the shaped length over 500 and green is the rest: 300 gives 0.6 and 0.4. A raw 60
    // shapes to 26.2, under the launch threshold of 55, and shows no path.
    const Case cases[] = {
        {60.0f, false, {26.2f / 500.0f, 1.0f - 26.2f / 500.0f, 0.003f, 1.0f}},
        {300.0f, true, {0.6f, 0.4f, 0.003f, 1.0f}},
        {1000.0f, true, {1.0f, 0.0f, 0.003f, 1.0f}},
    };
    for (const Case& c : cases) {
        CraftFixture f;
        f.aimer().rely_on_extern_on_inputs = true;
        f.aimer().external_mouse_position = {0.0f, c.drag};
        f.aimer().grab();
        f.aimer().start_aiming();
        f.runner.step_frame();
        EXPECT_EQ(!f.aimer().get_path_points().empty(), c.has_path) << c.drag;
        const Color got = f.aimer().get_path_color();
        EXPECT_NEAR(got.r, c.color.r, 2e-3f) << c.drag;
        EXPECT_NEAR(got.g, c.color.g, 2e-3f) << c.drag;
        EXPECT_EQ(got.b, 0.003f);
        // The expected speed is the capped raw drag times 0.0032, for example 500 * 0.0032 = 1.6.
        // The case of 60 gets a wide tolerance because a drag under 250 is shaped and falls short
        // of the raw product.
        EXPECT_NEAR(f.aimer().initial_velocity.y, -std::min(c.drag, 500.0f) * 0.0032f,
                    c.drag < 250.0f ? 0.2f : 1e-5f);
    }
}

TEST(Aimer, DraggingBackBelowTwoThirdsStopsTheShake) {
    CraftFixture f;
    Aimer& aimer = f.aimer();
    aimer.rely_on_extern_on_inputs = true;
    aimer.external_mouse_position = {0.0f, 450.0f};
    aimer.grab();
    aimer.start_aiming();
    f.runner.step_frame();
    auto* icon = f.craft().get_node_as<Node2D>("Skin/SpaceShipIcon");
    // Each swing goes m / L to the other side: 0.9 units here.
    EXPECT_NEAR(std::fabs(icon->get_position().x), 0.9f, 1e-4f);
    // 300 of 500 is 0.6, under two thirds, while 450 was 0.9. The icon must also return to 0, or
    // it would stay at the side of its last swing.
    aimer.external_mouse_position = {0.0f, 300.0f};
    f.runner.step_frame();
    EXPECT_FALSE(aimer.is_shaking());
    EXPECT_EQ(icon->get_position().x, 0.0f);
}

TEST(Aimer, AShapedDragOfExactlyTheGrabRadiusSpringsBack) {
    for (const auto& [length, launches] : {std::pair{55.0f, false}, std::pair{55.1f, true}}) {
        CraftFixture f;
        bool released = false;
        int hud = 0;
        f.aimer().released.connect([&](Vec2) { released = true; });
        f.aimer().update_hud.connect([&](double) { ++hud; });
        f.aimer().grab();
        // release() takes a drag that is already shaped, so 55.0 is the threshold itself and a
        // launch needs more. A spring-back tells the HUD nothing but still lets go of the craft.
        f.aimer().release({0.0f, length});
        EXPECT_EQ(released, launches) << length;
        EXPECT_EQ(hud, launches ? 1 : 0) << length;
        EXPECT_FALSE(f.aimer().grabbed);
        EXPECT_EQ(f.craft().active, launches);
    }
}

TEST(Aimer, PredictionBudgetIsFixedWhenTheAimerStarts) {
    const std::pair<std::string, std::int64_t> cases[] = {
        {test::FAR_TARGET, 320},
        {std::string(R"({"item_type":2,"x":100,"y":300,"name":"A"},)") +
             R"({"item_type":2,"x":600,"y":300,"name":"B"},)" + test::FAR_TARGET,
         160},
    };
    for (const auto& [items, points] : cases) {
        CraftFixture f(items);
        // Adding two bodies of type 2 halves the number of predicted points from 320 to 160.
        EXPECT_EQ(f.aimer().gravity.points_nbr, points);
        EXPECT_EQ(f.aimer().player_radius, 55.0);
        EXPECT_NEAR(f.aimer().force_multiplier, 0.0032, 1e-12);
    }
}

}  // namespace
}  // namespace kv
