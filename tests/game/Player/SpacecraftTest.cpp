/*
 * Checks a craft from lift-off to the end of its flight, whether it gets lost, wins or crashes.
 * The flight tests launch through the fixture, step frames and watch the craft's signals, whose
 * handlers store what they carry in local variables that are checked afterwards. The last test
 * needs no level: it builds craft straight from the registered templates and checks them for the
 * child nodes that are looked up by path.
 */
#include <gtest/gtest.h>

#include <optional>

#include "CraftTestSupport.h"
#include "engine/audio/AudioStreamPlayer.h"
#include "engine/render/CPUParticles2D.h"
#include "engine/scene/Templates.h"
#include "game/GameTemplates.h"
#include "game/Global/Global.h"

#include <set>

namespace kv {
namespace {

using test::CraftFixture;

TEST(Spacecraft, CountdownStartsFiveSecondsAfterLiftOffAndEndsOnce) {
    CraftFixture f;
    std::optional<std::uint64_t> counted_at;
    std::int64_t left = 0;
    int deaths = 0;
    // Starts as the opposite of the expected value, so the later check shows that the signal
    // really carried false.
    bool exploded = true;
    std::uint64_t died_at = 0;
    f.craft().counting_down.connect([&](std::int64_t l) {
        counted_at = f.runner.clock().ticks_msec();
        left = l;
    });
    f.craft().dead.connect([&](bool e) {
        ++deaths;
        exploded = e;
        died_at = f.runner.clock().ticks_msec();
    });
    f.launch({0.0f, 100.0f});  // slow: stays in range
    const std::uint64_t lift_off = f.craft().lift_off_time;
    // Ten seconds of frames cover the five before the countdown and the three it lasts, with time
    // left to catch a second death.
    for (int i = 0; i < 60 * 10; ++i) {
        f.runner.step_frame();
    }
    ASSERT_TRUE(counted_at.has_value());
    EXPECT_EQ(left, 3);
    EXPECT_GE(*counted_at - lift_off, 5000u);
    EXPECT_LT(*counted_at - lift_off, 5017u);  // the first tick past 4999 ms
    EXPECT_EQ(deaths, 1);
    EXPECT_FALSE(exploded);
    EXPECT_GT(died_at - *counted_at, 3000u);
    EXPECT_FALSE(f.craft().active);
}

TEST(Spacecraft, RangeIsMeasuredFromTheMiddleOfTheSafeArea) {
    struct Case {
        float dx;
        bool counts;
    };
    for (const Case c : {Case{1200.0f, false}, Case{1200.5f, true}}) {
        CraftFixture f;
        bool counting = false;
        f.craft().counting_down.connect([&](std::int64_t) { counting = true; });
        f.launch({0.0f, 100.0f});
        // The middle is (360, 640): 1200 from it is still in range and 1200.5 is not. Being out of
        // range starts the countdown in the next frame, with no wait of five seconds. The velocity
        // is cleared so that the step does not carry the craft across the limit.
        f.craft().set_global_position({360.0f + c.dx, 640.0f});
        f.craft().velocity = {};
        f.runner.step_frame();
        EXPECT_EQ(counting, c.counts) << c.dx;
    }
}

TEST(Spacecraft, PowerItemLowersTheUsedForceWithinItsBounds) {
    struct Case {
        double force;
        double before;
        double after;
    };
    // The item's force is subtracted and the result kept between 0 and 1.6: 0.4 - 0.55 ends at 0,
    // and a force of -5 on 1.0 ends at 1.6, which equals the full drag of 500 times 0.0032.
    const Case cases[] = {{0.55, 0.4, 0.0}, {0.55, 1.0, 0.45}, {0.55, 1.2, 0.65}, {-5.0, 1.0, 1.6}};
    CraftFixture f;
    for (const Case& c : cases) {
        f.craft().used_force = c.before;
        std::optional<double> told;
        auto connection = f.craft().update_hud.connect([&](double v) { told = v; });
        f.craft().power_up_with_one_star(c.force);
        // The handler writes to told, which dies with this round of the loop. Without the
        // disconnect the next emission would call it on a dead variable.
        connection.disconnect();
        EXPECT_NEAR(f.craft().used_force, c.after, 1e-12) << c.force << " from " << c.before;
        ASSERT_TRUE(told.has_value());
        EXPECT_EQ(*told, f.craft().used_force);
    }
    f.craft().used_force = 1.2;
    f.craft().power_up_with_one_star(0.55);
    f.craft().power_up_with_one_star(0.55);
    EXPECT_NEAR(f.craft().used_force, 0.1, 1e-12);
}

TEST(Spacecraft, WinCarriesTheUsedForceAndTheMultiplierUnchanged) {
    CraftFixture f(R"({"item_type":1,"x":360,"y":700,"name":"Home"})");
    std::optional<std::pair<double, double>> won;
    f.craft().win.connect([&](double force, double x1000) { won = {force, x1000}; });
    f.launch({0.0f, 300.0f});
    // Ends at the win or after 300 frames, so a missed target fails the assertion below instead of
    // looping for ever.
    for (int i = 0; i < 300 && !won; ++i) {
        f.runner.step_frame();
    }
    ASSERT_TRUE(won.has_value());
    // A drag of 300 lies between half the limit and the limit, so it counts in full: 300 * 0.0032
    // = 0.96.
    EXPECT_NEAR(won->first, 300.0 * 0.0032, 1e-6);
    EXPECT_EQ(won->second, 3.2);
    EXPECT_FALSE(f.craft().active);
    EXPECT_FALSE(f.craft().get_exhaust()->is_visible());
    EXPECT_TRUE(f.craft().get_node_as<CPUParticles2D>("WinStarsShower")->is_emitting());
    // After the win only the field is recomputed: the craft stays where it touched.
    const Vec2 at = f.craft().get_global_position();
    f.runner.step_frame();
    EXPECT_EQ(f.craft().get_global_position(), at);
}

TEST(Spacecraft, SoundsFollowTheSettingAndEverythingElseHappensAnyway) {
    for (bool sounds : {true, false}) {
        CraftFixture f(R"({"item_type":2,"x":360,"y":800,"name":"Hole"},)" +
                       std::string(test::FAR_TARGET));
        // The setting has to be changed before the launch, because lift-off is what starts the
        // engine sound.
        Global::start(f.runner.tree())->game_state.set_sounds(sounds);
        f.launch({0.0f, 300.0f});
        auto* engine = f.craft().get_node_as<AudioStreamPlayer>("Skin/Engine");
        EXPECT_EQ(engine->is_playing(), sounds);
        EXPECT_TRUE(f.craft().get_exhaust()->is_emitting());
        bool crashed = false;
        f.craft().dead.connect([&](bool e) { crashed = e; });
        for (int i = 0; i < 300 && !crashed; ++i) {
            f.runner.step_frame();
        }
        EXPECT_TRUE(crashed);
        EXPECT_FALSE(engine->is_playing());
        // Only the sounds depend on the setting; the crash, the silenced engine and the hidden
        // icon are the same in both rounds.
        EXPECT_EQ(f.craft().get_node_as<AudioStreamPlayer>("Skin/Explosion")->is_playing(), sounds);
        EXPECT_FALSE(f.craft().get_node_as<CanvasItem>("Skin/SpaceShipIcon")->is_visible());
    }
}

TEST(Spacecraft, EveryTemplateIsACraftWithItsOwnLook) {
    // The templates have to be registered before instantiate_as() can find them by key.
    register_game_templates();
    std::set<std::string> pictures;
    for (const char* key : {"Default", "1", "2", "3", "4", "5"}) {
        auto craft = Templates::instantiate_as<DefaultPlayer>(std::string("Player/") + key);
        ASSERT_TRUE(craft) << key;
        EXPECT_TRUE(craft->is_in_group("player"));
        pictures.insert(craft->get_texture());
        // Paths are matched by exact spelling, CollsionDetecter included, so renaming a child
        // breaks the lookups that use its path.
        for (const char* part :
             {"Aimer", "Skin/SpaceShipIcon", "Skin/Exhaust", "Skin/Engine", "Skin/Explosion",
              "CollsionDetecter", "AnimationPlayer", "WinStarsShower", "Aimer/Line2D",
              "Aimer/AimingIndicator/ScaleAnim", "Aimer/AimingIndicator/RotationAnim"}) {
            EXPECT_TRUE(craft->has_node(part)) << key << " lacks " << part;
        }
        if (std::string(key) == "Default" || std::string(key) == "1") {
            EXPECT_EQ(craft->force_multiplier_x1000, 3.2) << key;
        }
    }
    // A set drops duplicates, so six entries mean that no two craft share a picture.
    EXPECT_EQ(pictures.size(), 6u);
}

}  // namespace
}  // namespace kv
