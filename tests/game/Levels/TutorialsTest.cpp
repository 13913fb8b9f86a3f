/*
 * Runs shipped tutorial levels frame by frame and checks how their demonstrations take over the
 * aimer, move the finger, stop the orbits and hand control back. A test builds a Running, lets
 * some frames pass, acts through a dialog button's signal or the aimer's own methods, then steps
 * on and inspects the level. Nodes are looked up by path again after time has passed, because the
 * tutorials remove their nodes while the level runs, and a null lookup is itself a checked result.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "engine/render/Camera2D.h"
#include "engine/ui/Button.h"
#include "game/Documents/LevelDocumentReader.h"
#include "game/Levels/FlightRunner.h"
#include "game/Levels/LevelBuilder.h"
#include "game/Levels/Tutorials/LaunchTutorial.h"
#include "game/Levels/Tutorials/Tutorial1.h"
#include "game/Player/Aimer.h"
#include "game/Player/DefaultPlayer.h"

namespace kv {
namespace {

namespace fs = std::filesystem;

constexpr int FPS = 60;

Level::Factory shipped(const std::string& group, const std::string& level) {
    const fs::path file =
        fs::path(KELVORA_SOURCE_DIR) / "assets" / "levels" / group / (level + ".json");
    LevelDocumentResult read = LevelDocumentReader::load_file(file.string());
    EXPECT_TRUE(read.ok()) << read.error;
    return LevelBuilder::make_factory(*read.document);
}

/// A shipped level running frame by frame, as the game runs it.
struct Running {
    // The window size is set before the start, so the level already begins with it. Automatic
    // restart is switched off because tests keep pointers and a signal connection into this one
    // level.
    Running(const std::string& group, const std::string& level, Vec2 window = {720.0f, 1280.0f})
        : runner(shipped(group, level)) {
        runner.tree().set_design_size(window);
        std::string error;
        EXPECT_TRUE(runner.start("Default", error)) << error;
        runner.level()->auto_restart = false;
    }
    // Converts seconds to whole frames. The added 0.5 makes the cast round to nearest, so a
    // product just under a whole number does not lose a frame: 0.3 s gives 18 steps, 1.2 s gives
    // 72.
    void seconds(double s) {
        for (int i = 0; i < static_cast<int>(s * FPS + 0.5); ++i) {
            runner.step_frame();
        }
    }
    // Paths start at the level node. The tests read a null result as "this node is gone".
    Node* node(const std::string& path) const { return runner.level()->get_node_as<Node>(path); }
    template <class T>
    T* node_as(const std::string& path) const {
        return runner.level()->get_node_as<T>(path);
    }
    Aimer& aimer() const { return *runner.level()->aimer.get(); }
    // Emits the signal directly, with no mouse position or click involved. A missing button fails
    // the test but leaves only this helper, since ASSERT_NE returns from the function it stands
    // in; the calling test runs on.
    void press(const std::string& button) {
        auto* b = node_as<Button>(button);
        ASSERT_NE(b, nullptr) << button;
        b->pressed.emit();
    }
    FlightRunner runner;
};

constexpr const char* TUTORIAL1 = "UI/Tutorial/Tutorial1";

TEST(Tutorials, FirstLevelFingerDrivesTheAimerThroughThreeLengthsThenHandsItOver) {
    Running r("0", "0");
    r.seconds(0.3);
    ASSERT_NE(r.node(std::string(TUTORIAL1) + "/DialogWindow"), nullptr);
    EXPECT_TRUE(r.aimer().rely_on_extern_on_inputs) << "the player waits for the dialog";
    // Kept to prove at the end that the demonstration only showed a drag and never moved the
    // craft.
    const Vec2 start = r.runner.level()->player->get_position();
    r.press(std::string(TUTORIAL1) + "/DialogWindow/PlayTutorial");

    struct Moment {
        double at;  // seconds after the press
        double length;
        int stars;  // what the HUD's star bar shows for it
    };
    // Mid-sweep of each phase the drag holds its length (the finger turns it).
    const Moment moments[] = {{3.0, 159.08, 3}, {7.0, 319.23, 2}, {13.0, 529.18, 1}};
    // The star bar follows the demonstrated drag as it follows a player's.
    auto stars_shown = [&r] {
        // Counting starts at one because only the second and third stars are looked up; a hidden
        // or missing picture adds nothing.
        int shown = 1;
        for (const char* star : {"UI/HUD/StarsProgress/Star2", "UI/HUD/StarsProgress/Star3"}) {
            const auto* picture = r.node_as<CanvasItem>(star);
            shown += picture && picture->is_visible() ? 1 : 0;
        }
        return shown;
    };
    // The moments are absolute times after the press, so each round advances only by the
    // difference: 3 s, then 4 s, then 6 s.
    double now = 0.0;
    for (const Moment& m : moments) {
        r.seconds(m.at - now);
        now = m.at;
        auto* tutorial = r.node_as<Tutorial1>(TUTORIAL1);
        ASSERT_NE(tutorial, nullptr) << m.at;
        EXPECT_TRUE(r.aimer().grabbed) << m.at;
        EXPECT_NEAR(r.aimer().external_mouse_position.length(), m.length, 0.5) << m.at;
        EXPECT_FALSE(r.aimer().get_path_points().empty()) << "the path is drawn at " << m.at;
        auto* finger = r.node_as<Node2D>(std::string(TUTORIAL1) + "/Finger");
        // This compares positions without any camera transform; the zoom test below checks the
        // same agreement on the screen.
        const Vec2 tip = finger->get_position() + TutorialOverlay::FINGER_TIP;
        const Vec2 craft = r.aimer().get_global_position();
        EXPECT_NEAR(tip.distance_to(craft + r.aimer().external_mouse_position), 0.0f, 0.5f)
            << "the finger holds the drag at " << m.at;
        EXPECT_EQ(stars_shown(), m.stars) << m.at;
    }
    for (const char* pointer : {"UI/Tutorial/Tutorial0", "UI/Tutorial/TargetArrow"}) {
        EXPECT_NE(r.node(pointer), nullptr) << pointer << " shows during the demonstration";
    }
    // Three more seconds after the last moment at 13 s, enough for the tutorial to finish and
    // remove itself.
    r.seconds(16.0 - now);
    EXPECT_EQ(r.node(TUTORIAL1), nullptr);
    EXPECT_EQ(stars_shown(), 3) << "the drag came back to the centre";
    for (const char* pointer :
         {"UI/Tutorial/Tutorial0", "UI/Tutorial/TargetArrow", "UI/Tutorial/AnimationPlayer"}) {
        EXPECT_EQ(r.node(pointer), nullptr) << pointer << " goes with the demonstration";
    }
    EXPECT_FALSE(r.aimer().rely_on_extern_on_inputs) << "the player aims now";
    EXPECT_FALSE(r.aimer().grabbed);
    EXPECT_EQ(r.runner.level()->player->get_position(), start) << "nothing was launched";

    auto* panel = r.node_as<CanvasItem>("UI/Tutorial/Tutorial2");
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->is_visible());
    // Stands in for the player's input: the aimer is grabbed first and then told to aim. The panel
    // has six frames to notice and go.
    r.aimer().grab();
    r.aimer().start_aiming();
    r.seconds(0.1);
    EXPECT_EQ(r.node("UI/Tutorial/Tutorial2"), nullptr) << "gone once aiming starts";
}

// Both windows are equally wide but differ in height, so an offset that only suits the 1280 layout
// would show up in the taller one.
TEST(Tutorials, FirstLevelFingerSitsOnTheDragPointOnScreenWhileTheCameraZooms) {
    for (const Vec2 window : {Vec2{720.0f, 1280.0f}, Vec2{720.0f, 1560.0f}}) {
        Running r("0", "0", window);
        r.seconds(0.3);
        r.press(std::string(TUTORIAL1) + "/DialogWindow/PlayTutorial");
        r.seconds(1.1);  // the finger has reached the craft and grabbed it
        const Camera2D* cam = r.runner.level()->camera.get();
        ASSERT_NE(cam, nullptr);
        // The largest distance over all frames is kept, so one bad frame is enough to fail the
        // check after the loop.
        float worst = 0.0f;
        float widest_zoom = 1.0f;
        // The loop ends 14.1 s after the press, while the finger still exists; the first test
        // finds the tutorial gone at 16 s.
        for (int frame = 0; frame < 13 * FPS; ++frame) {
            r.runner.step_frame();
            const auto* finger = r.node_as<Node2D>(std::string(TUTORIAL1) + "/Finger");
            ASSERT_NE(finger, nullptr) << frame;
            const Vec2 tip = finger->to_global(TutorialOverlay::FINGER_TIP);
            const Vec2 drag = r.aimer().to_global(r.aimer().external_mouse_position);
            // The drag point lies in the world, so it passes through the camera's transform for
            // this window before it can be compared with the finger tip, which is taken as a
            // screen position.
            const Vec2 drag_on_screen = cam->get_canvas_transform_for(window).xform(drag);
            worst = std::max(worst, tip.distance_to(drag_on_screen));
            widest_zoom = std::max(widest_zoom, cam->get_zoom().x);
        }
        EXPECT_LT(worst, 2.0f) << window.y;
        // Without a real zoom the distance check would prove little, so the test also demands that
        // the camera zoomed out on the way.
        EXPECT_GT(widest_zoom, 1.2f) << "the long drag zooms out at " << window.y;
    }
}

TEST(Tutorials, PauseHoldsTheDemonstrationAndSkipHandsOverAtOnce) {
    Running r("0", "0");
    r.seconds(0.3);
    r.press(std::string(TUTORIAL1) + "/DialogWindow/PlayTutorial");
    r.runner.tree().set_paused(true);
    // Three seconds are well beyond the 1.2 s the finger needs below to reach the craft, so a
    // pause that failed to hold it would leave the aimer grabbed.
    r.seconds(3.0);
    r.runner.tree().set_paused(false);
    EXPECT_FALSE(r.aimer().grabbed) << "the finger has not reached the craft while paused";
    r.seconds(1.2);
    EXPECT_TRUE(r.aimer().grabbed);

    // Skipping needs a fresh level, since the demonstration in the first one is already under way.
    Running s("0", "0");
    s.seconds(0.3);
    s.press(std::string(TUTORIAL1) + "/DialogWindow/Skip");
    s.seconds(0.3);
    EXPECT_EQ(s.node(TUTORIAL1), nullptr);
    EXPECT_EQ(s.node("UI/Tutorial/Tutorial2"), nullptr) << "no panel waits after a skip";
    EXPECT_EQ(s.node("UI/Tutorial/TargetArrow"), nullptr) << "the target arrow goes too";
    EXPECT_FALSE(s.aimer().rely_on_extern_on_inputs);
}

TEST(Tutorials, AimingHintStaysUntilAimingStarts) {
    // This level's hint has no dialog to press: a second of waiting must leave it in place, and
    // only aiming removes it.
    Running r("1", "16");
    r.seconds(1.0);
    ASSERT_NE(r.node("UI/Tutorial"), nullptr);
    r.aimer().grab();
    r.aimer().start_aiming();
    r.seconds(0.1);
    EXPECT_EQ(r.node("UI/Tutorial"), nullptr);
}

TEST(Tutorials, LaunchDemonstrationStopsTheOrbitsAndWins) {
    Running r("1", "0");
    std::int64_t stars = 0;
    // Connected before any frame runs, so no rating is missed. The value stays 0 until the signal
    // fires, which the last loop uses as its stop condition.
    r.runner.level()->stars_earned.connect([&stars](std::int64_t s) { stars = s; });
    r.seconds(0.3);
    EXPECT_TRUE(r.aimer().rely_on_extern_on_inputs);
    r.press("UI/Tutorial/DialogWindow/PlayTutorial");
    auto* tutorial = r.node_as<LaunchTutorial>("UI/Tutorial");
    auto* moon = r.node_as<Node2D>("BinaryMassivesSystem");
    ASSERT_NE(moon, nullptr);
    // Wait for the arrow: the orbits stand while it shows.
    int frames = 0;
    // The lookup comes first in the condition, so a removed arrow ends the loop instead of being
    // dereferenced. The limit of 1800 frames keeps a launch moment that never comes from hanging
    // the test.
    while (r.node("UI/Tutorial/TargetArrow") &&
           !r.node_as<CanvasItem>("UI/Tutorial/TargetArrow")->is_visible() && frames < 30 * FPS) {
        r.runner.step_frame();
        ++frames;
    }
    ASSERT_LT(frames, 30 * FPS) << "the launch moment never came";
    EXPECT_FALSE(moon->is_physics_processing());
    EXPECT_EQ(tutorial->anim_active, false);
    // The orbits are expected to be released within these 126 frames, when the demonstrated launch
    // happens.
    r.seconds(2.1);
    EXPECT_TRUE(moon->is_physics_processing()) << "the orbits move again at the launch";
    // Stops at the first rating, or after 1200 frames with stars still 0, which fails the check
    // below.
    for (int i = 0; i < 20 * FPS && stars == 0; ++i) {
        r.runner.step_frame();
    }
    EXPECT_GE(stars, 1) << "the demonstrated launch reaches the target";
}

}  // namespace
}  // namespace kv
