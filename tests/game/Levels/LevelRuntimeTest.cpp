/*
 * Starts a level with one far planet through a FlightRunner and checks what the running Level does
 * around a flight: drag limit, zoom, countdown, crash effects, star rating and opening. The
 * factory helper wraps the builder's factory so that a test can set level fields before the start,
 * which is when the level reads them. Started holds a runner that is already under way, and time
 * moves only when a test steps it. The crash tests install a platform object that is shared by the
 * whole process and must take it out again before it goes out of scope.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/input/InputEvent.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/render/Camera2D.h"
#include "game/Documents/LevelDocumentReader.h"
#include "game/Levels/FlightRunner.h"
#include "game/Levels/LevelBuilder.h"
#include "game/Levels/LevelText.h"
#include "game/Player/Aimer.h"
#include "game/Player/DefaultPlayer.h"

namespace kv {
namespace {

// The planet has no mass and stands in the far corner, away from the craft and from the points
// that the tests aim at.
constexpr const char* DOC = R"({"items":[{"item_type":0,"x":360,"y":1100,"name":"Start"},)"
                            R"({"item_type":1,"x":60,"y":60,"mass":0,"name":"Far"}]})";

Level::Factory factory(double stretch = 500.0) {
    LevelDocumentResult read = LevelDocumentReader::parse(DOC);
    EXPECT_TRUE(read.ok()) << read.error;
    Level::Factory build = LevelBuilder::make_factory(*read.document);
    // The closure copies both values because it runs after this function has returned. The limit
    // is set between building and starting, since the level rounds it and passes it on at its
    // start.
    return [build, stretch] {
        std::unique_ptr<Level> level = build();
        level->max_stretching_distance = stretch;
        return level;
    };
}

struct Started {
    // A constructor cannot use ASSERT_TRUE, so a failed start is recorded here and the test
    // carries on.
    explicit Started(double stretch = 500.0) : runner(factory(stretch)) {
        std::string error;
        EXPECT_TRUE(runner.start("Default", error)) << error;
        level().auto_restart = true;
    }
    Level& level() { return *runner.level(); }
    FlightRunner runner;
};

TEST(LevelRuntime, DragLimitIsRoundedAtStartAndHandedToTheAimer) {
    // A half is rounded up: 750.5 becomes 751, while 750.4 falls to 750. The aimer must hold the
    // rounded value too, or the drag and the level would work with different limits.
    const std::pair<double, double> cases[] = {{750.4, 750.0}, {750.5, 751.0}, {500.0, 500.0}};
    for (const auto& [given, used] : cases) {
        Started s(given);
        EXPECT_EQ(s.level().max_stretching_distance, used) << given;
        EXPECT_EQ(s.level().aimer->max_stretching_distance, used) << given;
    }
}

TEST(LevelRuntime, CraftIsNamedAndPlacedOnTheStartMarker) {
    Started s;
    DefaultPlayer* craft = s.level().player.get();
    ASSERT_NE(craft, nullptr);
    EXPECT_EQ(craft->get_name(), "SpaceShip");
    EXPECT_EQ(craft->get_parent(), &s.level());
    EXPECT_EQ(craft->get_global_position(), (Vec2{360.0f, 1100.0f}));
    EXPECT_TRUE(s.level().is_in_group("level"));
}

TEST(LevelRuntime, ZoomRuleGrowsWithTheSquareOfTheEllipticDistance) {
    Started s;
    // a and b are the half-axes of an ellipse round (360, 640), and they come to 0.4 of 720 and of
    // 1280.
    EXPECT_EQ(s.level().a, 288.0);
    EXPECT_EQ(s.level().b, 512.0);
    struct Case {
        Vec2 at;
        double zoom;
    };
    // The zoom is (dx / a)^2 + (dy / b)^2 but never below 1. 600 units down gives 360000 / 262144
    // = 1.3733. 200 units sideways gives (200 / 288)^2 = 0.48, which is raised to 1. 1.2 half-axes
    // sideways give 1.44.
    const Case cases[] = {
        {{360.0f, 640.0f + 600.0f}, 600.0 * 600.0 / (512.0 * 512.0)},
        {{360.0f + 200.0f, 640.0f}, 1.0},
        {{360.0f + 288.0f * 1.2f, 640.0f}, 1.44},
    };
    for (const Case& c : cases) {
        s.level().update_zoom(c.at);
        EXPECT_NEAR(s.level().zoom, c.zoom, 1e-4) << c.at.x << "," << c.at.y;
        s.level().apply_zoom(1.0);
        // Lets the camera finish its move to this zoom, so that the next case does not begin in
        // the middle of one.
        for (int i = 0; i < 20; ++i) {
            s.runner.step_frame();
        }
    }
    // The same point as in the first case, this time without apply_zoom(): update_zoom() alone
    // must bring the camera there within 20 frames.
    s.level().update_zoom({360.0f, 1240.0f});
    for (int i = 0; i < 20; ++i) {
        s.runner.step_frame();
    }
    EXPECT_NEAR(s.level().camera->get_zoom().x, 1.3733, 1e-3);
}

TEST(LevelRuntime, CountdownShowsThreeToZeroOneSecondApart) {
    Started s;
    auto* label = s.level().get_node_as<LevelText>("UI/CountDown/Label");
    ASSERT_NE(label, nullptr);
    s.level().set_counter(3);
    EXPECT_TRUE(s.level().get_node_as<CanvasItem>("UI/CountDown")->is_visible());
    // The first digit is read before any frame has run, so set_counter() has to write it at once.
    std::vector<std::string> shown{label->get_text()};
    // 240 frames are 4 seconds, enough for the three changes from "3" to "0".
    for (int frame = 0; frame < 4 * 60; ++frame) {
        s.runner.step_frame();
        if (label->get_text() != shown.back()) {
            shown.push_back(label->get_text());
            // One more frame lets the label's animation begin again for the new digit. The frame
            // is added to the count so that the loop still covers 4 seconds. A size near 1 and an
            // almost full alpha then show that the digit did not take over the faded end of the
            // last one.
            s.runner.step_frame();
            ++frame;
            EXPECT_LT(label->get_scale().x, 1.1f) << "restarted for " << shown.back();
            EXPECT_GT(label->get_modulate().a, 0.9f) << "restarted for " << shown.back();
        }
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"3", "2", "1", "0"}));
}

TEST(LevelRuntime, CountdownSitsInTheMiddleOfTheScreen) {
    for (const Vec2 view : {Vec2{720.0f, 1280.0f}, Vec2{720.0f, 1560.0f}}) {
        FlightRunner runner(factory());
        // Set before the start, so that the level is laid out for this size from its first frame.
        // The taller view moves the middle from y = 640 to y = 780.
        runner.tree().set_design_size(view);
        std::string error;
        ASSERT_TRUE(runner.start("Default", error)) << error;
        runner.level()->set_counter(3);
        runner.step_frame();
        const auto* panel = runner.level()->get_node_as<Node2D>("UI/CountDown");
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->get_global_transform_with_canvas().origin, view / 2.0f) << view.y;
    }
}

TEST(LevelRuntime, CrashVibratesFor200TimesTheCrashSpeed) {
    // 1.5 * 200 = 300. As a float 0.7 lies slightly below its written value, yet the result must
    // be 140 and not 139. A crash at speed 0 still makes one call, with a duration of 0.
    const std::pair<float, int> cases[] = {{1.5f, 300}, {0.7f, 140}, {0.0f, 0}};
    for (const auto& [speed, duration] : cases) {
        HeadlessPlatform platform;
        Platform::install(&platform);
        Started s;
        s.level().player->velocity = {0.0f, speed};
        s.level().die(true);
        EXPECT_EQ(platform.vibrations, std::vector<int>{duration}) << speed;
        // The platform is a local of this round, so the global pointer has to be cleared before it
        // is destroyed.
        Platform::install(nullptr);
    }
}

TEST(LevelRuntime, CrashJoltsTheCameraSideways) {
    HeadlessPlatform platform;
    Platform::install(&platform);
    Started s;
    s.level().player->velocity = {0.0f, 1.5f};
    s.level().die(true);
    s.runner.step_frame();
    const float x = s.level().camera->get_position().x;
    EXPECT_GT(std::fabs(x), 1.0f);  // jolted sideways, settling toward 0
    // The jolt is bounded by 30 units for each unit of crash speed, here 45. Only its size is
    // checked, since it may go to either side.
    EXPECT_LE(std::fabs(x), 30.0f * 1.5f);
    // 40 frames, about two thirds of a second, are enough for the camera to come back to within 1
    // unit of the middle.
    for (int i = 0; i < 40; ++i) {
        s.runner.step_frame();
    }
    EXPECT_NEAR(s.level().camera->get_position().x, 0.0f, 1.0f);
    Platform::install(nullptr);
}

TEST(LevelRuntime, WinRatesTheLaunchAtTheMomentOfContact) {
    Started s;
    std::int64_t told = 0;
    // The listener runs inside win(), so the number can be read right after the call, without
    // stepping a frame.
    s.level().stars_earned.connect([&](std::int64_t n) { told = n; });
    s.level().win(1.0, 3.2);  // 1.0 of 1.6: two stars
    EXPECT_EQ(told, 2);
    EXPECT_EQ(s.level().stars_number, 2);
}

}  // namespace
}  // namespace kv

namespace kv {
namespace {

/// Counts the calls of the hook that starts a level's tutorial.
class CountingLevel : public Level {
  public:
    // Replaces the base method without calling it, so no real tutorial starts and the count is the
    // only effect.
    void star_tutorial() override { ++tutorial_starts; }
    int tutorial_starts = 0;
};

TEST(LevelRuntime, OpeningZoomHoldsThenClosesInBeforeTheTutorial) {
    struct Case {
        double initial_zoom;
        int frames_to_tutorial;
    };
    // With an opening zoom of 1 there is nothing to close in from, and the tutorial begins within
    // start() itself. The 60 only marks the other case as a delayed one; the real bounds are the
    // frame counts 58 and 64 further down.
    for (const Case c : {Case{1.0, 0}, Case{2.0, 60}}) {
        LevelDocumentResult read = LevelDocumentReader::parse(DOC);
        ASSERT_TRUE(read.ok()) << read.error;
        // The second argument makes the empty level that the builder fills, which is how a
        // CountingLevel gets the document's items.
        Level::Factory build = LevelBuilder::make_factory(
            *read.document, [] { return std::make_unique<CountingLevel>(); });
        FlightRunner runner([build, c] {
            std::unique_ptr<Level> level = build();
            level->initial_zoom = c.initial_zoom;
            return level;
        });
        std::string error;
        ASSERT_TRUE(runner.start("Default", error)) << error;
        auto* level = dynamic_cast<CountingLevel*>(runner.level());
        ASSERT_NE(level, nullptr);
        EXPECT_EQ(level->tutorial_starts, c.frames_to_tutorial == 0 ? 1 : 0);
        if (c.frames_to_tutorial == 0) {
            continue;
        }
        for (int i = 0; i < 20; ++i) {
            runner.step_frame();
        }
        EXPECT_NEAR(level->camera->get_zoom().x, 2.0f, 1e-3f);  // reached in 0.2 s
        // Carries on from frame 20 up to frame 58, just short of one second, where the tutorial
        // must still be waiting.
        for (int i = 20; i < 58; ++i) {
            runner.step_frame();
        }
        EXPECT_EQ(level->tutorial_starts, 0);
        // Six more frames reach from just before to just after the one-second mark, so the test
        // does not hang on the exact frame at which a timer ends.
        for (int i = 58; i < 64; ++i) {
            runner.step_frame();
        }
        EXPECT_EQ(level->tutorial_starts, 1);
        for (int i = 0; i < 20; ++i) {
            runner.step_frame();
        }
        EXPECT_NEAR(level->camera->get_zoom().x, 1.0f, 1e-3f);
        EXPECT_EQ(level->zoom, 1.0);
    }
}

// A phone browser may run the game at 10 frames a second. Aiming zooms the camera
// toward the aim: once the aim was read through that camera, and such a loop
// overshot on every slow frame, the zoom and the launch speed flipped between two
// values each frame. Held still, a drag must settle as it does at 60 frames a second.
TEST(LevelRuntime, AimZoomSettlesAlikeAtLowFrameRates) {
    struct Settled {
        float zoom = 0.0f;
        Vec2 velocity;
        float last_zoom_swing = 0.0f;
    };
    auto hold_drag = [](double fps) {
        FlightRunner runner(factory());
        std::string error;
        EXPECT_TRUE(runner.start("Default", error)) << error;
        const double dt = 1.0 / fps;
        // Clock and tree advance by the same dt, so whatever reads the time and whatever is handed
        // a delta agree at each frame rate.
        auto frame = [&] {
            runner.clock().advance_seconds(dt);
            runner.tree().step(dt);
        };
        // A full second for the opening to pass, so that the craft's place on the screen is steady
        // when it is read below.
        for (double t = 0.0; t < 1.0; t += dt) {
            frame();
        }
        Level& level = *runner.level();
        const Vec2 at = level.player->get_global_transform_with_canvas().origin;
        const Vec2 to = at + Vec2{-40.0f, 180.0f};  // past the zoom ellipse
        runner.tree().push_input(InputEvent::touch_press(at, 0));
        frame();
        for (int i = 1; i <= 6; ++i) {
            // The finger covers the way in six equal moves of (-6.67, 30) with a frame after each.
            // The number of moves is the same at every frame rate, so the runs differ only in the
            // length of a frame.
            runner.tree().push_input(
                InputEvent::touch_drag(at + (to - at) * (i / 6.0f), (to - at) / 6.0f, 0));
            frame();
        }
        Settled out;
        std::vector<float> zooms;
        // No input arrives for 3 seconds. Any change of zoom recorded here comes from the aim and
        // the camera acting on each other.
        for (double t = 0.0; t < 3.0; t += dt) {
            frame();
            zooms.push_back(level.camera->get_zoom().x);
        }
        // fps / 2 samples cover half a second: 30 at 60 frames a second and 5 at 10. The hold
        // records about six times as many, so the iterator stays within the vector.
        const auto last = zooms.end() - static_cast<std::ptrdiff_t>(fps / 2);  // the last 0.5 s
        const auto [lo, hi] = std::minmax_element(last, zooms.end());
        out.zoom = zooms.back();
        out.velocity = level.aimer->initial_velocity;
        out.last_zoom_swing = *hi - *lo;
        return out;
    };
    const Settled steady = hold_drag(60.0);
    // If the drag left the zoom at 1, the comparisons below would hold without testing anything.
    EXPECT_GT(steady.zoom, 1.05f);  // the drag does zoom out
    for (double fps : {30.0, 10.0}) {
        const Settled slow = hold_drag(fps);
        // The swing catches a zoom that keeps flipping between two values. The comparisons after
        // it catch one that comes to rest, but in the wrong place.
        EXPECT_LT(slow.last_zoom_swing, 1e-3f) << fps << " fps";
        EXPECT_NEAR(slow.zoom, steady.zoom, 2e-3f) << fps << " fps";
        EXPECT_NEAR(slow.velocity.x, steady.velocity.x, 2e-3f) << fps << " fps";
        EXPECT_NEAR(slow.velocity.y, steady.velocity.y, 2e-3f) << fps << " fps";
    }
}

}  // namespace
}  // namespace kv
