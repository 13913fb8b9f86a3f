// What the player sees is what they get, through the real level screen and its HUD: the star
// bar follows the pull, the same finger length gives the same drag wherever the craft starts,
// touches the player did not finish never launch, a pause never eats the flight, and a level
// from outside is kept by the editor under a fresh id.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "LevelGame.h"
#include "engine/render/Camera2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/TextureRect.h"
#include "game/Levels/LevelText.h"
#include "game/Levels/PlayerCreatedLevel.h"
#include "game/Levels/Tutorials/Tutorial1.h"
#include "game/Player/Aimer.h"
#include "game/Player/DefaultPlayer.h"
#include "game/UI/TopBar/HUD.h"

namespace kv::test {
namespace {

// LevelGame's TARGET_ABOVE puts the craft at this point and LevelGame::launch() repeats the same
// numbers, so all three have to change together.
const Vec2 START{360.0f, 1100.0f};

// Starts level "0" of group "0" and records what its aimer releases. The connected lambda captures
// this, so an Aiming must stay where it was built. It listens to the aimer of that one level only:
// a replay builds a new level, whose launches do not arrive here.
struct Aiming {
    explicit Aiming(LevelGame& g) : game(g) {
        game.play("0", "0");
        game.level()->aimer->released.connect([this](Vec2 v) { launched = v; });
    }
    void press(int finger = 0) {
        game.tree.push_input(InputEvent::touch_press(START, finger));
        game.step();
    }
    /// Finger 0 pulled `pull` from the craft; a few frames so the zoom and the bar settle.
    void pull_to(Vec2 pull) {
        // The drag event carries the finger's absolute position, not a step from the last one, so
        // successive calls replace the pull instead of adding to it.
        game.tree.push_input(InputEvent::touch_drag(START + pull));
        game.step(20);
    }
    // Runs from 100 with no pull down towards 0 at full force.
    double bar() { return game.at<ProgressBar>("UI/HUD/StarsProgress/ProgressBar")->get_value(); }
    // A lit star is fully opaque. Callers check stars 2 and 3 only, because each pull they try is
    // worth at least one star.
    bool star_lit(int i) {
        auto* star = game.at<TextureRect>("UI/HUD/StarsProgress/Star" + std::to_string(i));
        return star->get_modulate().a == 1.0f;
    }
    LevelGame& game;
    // Empty until the aimer releases, which is how the tests tell "never launched" from a launch
    // of any strength.
    std::optional<Vec2> launched;
};

TEST(Fairness, TheStarBarFollowsThePullAndTheLaunchGetsWhatItShowed) {
    struct Step {
        float pull;
        int stars;
    };
    // The last row goes back to a short pull, so the bar and the stars must also recover, not only
    // drop. The release further down repeats this row's 70 units and has to follow it if it
    // changes.
    const Step steps[] = {{60.0f, 3}, {110.0f, 2}, {150.0f, 1}, {70.0f, 3}};
    LevelGame game;
    Aiming aim(game);
    aim.press();
    const HUD* hud = game.at<HUD>("UI/HUD");
    for (const Step& s : steps) {
        aim.pull_to({0.0f, s.pull});
        const double force = game.level()->aimer->initial_velocity.length();
        // The full force is the longest stretch times the force multiplier. An aim at a quarter of
        // it leaves the bar at 100 - 25 = 75. The star count is worked out from the same two
        // numbers, so bar, stars and score cannot drift apart unnoticed.
        const double total = hud->max_stretching_distance * hud->force_multiplier;
        EXPECT_NEAR(aim.bar(), 100.0 - force / total * 100.0, 1e-6) << s.pull;
        EXPECT_EQ(Global::calculate_stars_number(force, total), s.stars) << s.pull;
        EXPECT_EQ(aim.star_lit(2), s.stars >= 2) << s.pull;
        EXPECT_EQ(aim.star_lit(3), s.stars >= 3) << s.pull;
    }
    const double shown = aim.bar();
    game.tree.push_input(InputEvent::touch_release(START + Vec2{0.0f, 70.0f}));
    game.step();
    // Without a launch the bar would stay put anyway and the last check would pass for nothing, so
    // the test stops here.
    ASSERT_TRUE(aim.launched.has_value());
    game.step(90);
    EXPECT_NEAR(aim.bar(), shown, 1e-6) << "the launch keeps what the aim showed";
}

TEST(Fairness, TheSameFingerPullGivesTheSameDragWhereverTheViewZooms) {
    // A start near the bottom left corner zooms the view out while aiming; the drag a
    // finger pull gives must not care.
    const Vec2 pull{-40.0f, 120.0f};
    // One slot for each start, filled in the loop. A failed ASSERT there leaves the whole test, so
    // both hold a value when they are compared.
    std::optional<Vec2> drags[2];
    const std::pair<Vec2, const char*> starts[] = {
        {{360.0f, 640.0f}, "the view's centre"},
        {{140.0f, 1120.0f}, "near a corner"},
    };
    for (int i = 0; i < 2; ++i) {
        const Vec2 start = starts[i].first;
        // The third argument replaces the default start and target. std::to_string writes these
        // whole coordinates exactly (360 becomes 360.000000), which lets the position check below
        // compare with ==.
        LevelGame game(
            "", {720, 1280},
            R"({"item_type":0,"x":)" + std::to_string(start.x) + R"(,"y":)" +
                std::to_string(start.y) +
                R"(,"name":"Start"},{"item_type":1,"x":600,"y":100,"mass":0,"name":"Goal"})");
        game.play("0", "0");
        Level* level = game.level();
        ASSERT_EQ(level->player->get_global_position(), start) << starts[i].second;
        game.tree.push_input(InputEvent::touch_press(start));
        game.step();
        // The finger moves in tenths, from (-4, 12) to (-40, 120), with frames in between, so the
        // view can zoom while the pull is still growing. A single jump would not try a drag whose
        // view changes under the finger.
        for (int k = 1; k <= 10; ++k) {
            game.tree.push_input(InputEvent::touch_drag(start + pull * (k / 10.0f)));
            game.step(3);
        }
        // Lets the zoom settle. The drag is then read with the finger still down, since nothing
        // has been released.
        game.step(30);
        drags[i] = level->aimer->get_aimed_drag();
        // Guards the comparison: if the corner start did not zoom, both runs would see the same
        // view and agree without proving anything.
        if (i == 1) {
            EXPECT_GT(level->camera->get_zoom().x, 1.05f) << "the view did zoom out";
        }
    }
    EXPECT_NEAR(drags[0]->x, drags[1]->x, 1e-3f);
    EXPECT_NEAR(drags[0]->y, drags[1]->y, 1e-3f);
    // Two runs could agree on the same wrong drag, so one is also held against AimPull itself,
    // with the drag limit of 500 that LevelGame::launch() uses.
    const Vec2 expected = AimPull::drag_for_pull(pull, 500.0);
    EXPECT_NEAR(drags[0]->y, expected.y, 1e-3f);
}

TEST(Fairness, TouchesThePlayerDidNotFinishNeverLaunch) {
    const char* const ways[] = {"second finger lifted", "touch cancelled", "window resized"};
    for (const char* way : ways) {
        LevelGame game;
        Aiming aim(game);
        aim.press();
        aim.pull_to({20.0f, 120.0f});
        // The aim must really be under way, or "no launch" below would hold trivially.
        ASSERT_TRUE(game.level()->aimer->is_aiming()) << way;
        // A std::string makes the comparisons below compare the text; two const char* would
        // compare addresses.
        const std::string w = way;
        if (w == "second finger lifted") {
            game.tree.push_input(InputEvent::touch_press({600.0f, 300.0f}, 1));
            game.step();
            game.tree.push_input(InputEvent::touch_release({600.0f, 300.0f}, 1));
            game.step(5);
            EXPECT_FALSE(aim.launched) << way;
            EXPECT_TRUE(game.level()->aimer->is_aiming()) << "finger 0 still aims";
            game.tree.push_input(InputEvent::touch_release(START + Vec2{20.0f, 120.0f}));
            game.step();
            EXPECT_TRUE(aim.launched) << "finger 0's own release launches";
            // This case ends in a real launch, so it must skip the checks below, which expect an
            // aim that was dropped.
            continue;
        }
        if (w == "touch cancelled") {
            game.tree.push_input(InputEvent::touch_cancel(START + Vec2{20.0f, 120.0f}));
        } else {
            // Only the signal is sent and the window keeps its size, so the touch positions used
            // afterwards still mean the same points.
            game.tree.screen_resized.emit();
        }
        game.step(30);
        Aimer* aimer = game.level()->aimer.get();
        ASSERT_NE(aimer, nullptr) << way;
        EXPECT_FALSE(aim.launched) << way;
        EXPECT_FALSE(aimer->grabbed) << way;
        EXPECT_FALSE(aimer->is_aiming()) << way;
        EXPECT_NEAR(aim.bar(), 100.0, 1e-6) << way << ": the bar is full again";
        // The finger lifting after a resize ends nothing either.
        game.tree.push_input(InputEvent::touch_release(START + Vec2{20.0f, 120.0f}));
        game.step(3);
        EXPECT_FALSE(aim.launched) << way;
    }
}

TEST(Fairness, APauseInMidFlightKeepsTheFlightAndItsCountdown) {
    // The same launch, missing the target, played through without a pause and with a
    // 30-second pause (a phone call) after 2 s of flight and a 10-second one in the
    // countdown: the level restarts after the same number of played frames.
    auto played_frames = [](bool pausing) {
        // Counts only the frames stepped at the bottom of the loop. Frames spent inside a pause
        // are left out, and so is the one that each back() steps itself, which is why the two runs
        // are compared with a tolerance of 2.
        LevelGame game;
        Level* level = game.play("0", "0");
        // A drag straight down wins, so this one, mostly to the right, sends the craft mostly left
        // and past the target above it.
        game.launch({120.0f, 20.0f});
        EXPECT_TRUE(level->player->active);
        int frames = 0;
        bool paused_once = false;
        bool paused_twice = false;
        // A restart puts another Level on screen, which ends the loop. The cap of 20 * 60 = 1200
        // frames ends it too if no restart comes.
        while (game.level() == level && frames < 20 * 60) {
            if (pausing && !paused_once && frames == 120) {
                paused_once = true;
                game.back();
                EXPECT_TRUE(game.tree.is_paused());
                game.seconds(30.0);
                game.back();
                EXPECT_EQ(game.level(), level) << "the pause kept the level";
                // Thirty paused seconds must not count as flight time and start the countdown.
                EXPECT_FALSE(level->player->is_counting_down());
            }
            // Tied to the countdown itself and not to a frame number, so it still hits when the
            // flight's length changes.
            if (pausing && !paused_twice && level->player->is_counting_down()) {
                paused_twice = true;
                game.back();
                game.seconds(10.0);
                game.back();
                EXPECT_EQ(game.level(), level) << "the countdown waited";
            }
            game.step();
            ++frames;
        }
        // A pausing run that never met the countdown would leave half of the rule untested.
        EXPECT_TRUE(!pausing || paused_twice);
        return frames;
    };
    const int straight = played_frames(false);
    // More than 300 frames shows that the flight went on well past the first pause, at frame 120.
    EXPECT_GT(straight, 5 * 60);
    EXPECT_NEAR(played_frames(true), straight, 2);
}

TEST(Fairness, ACraftLyingOnAPlainPlanetRestartsAtOnceAndSaysWhy) {
    // A plain planet sits right in the way, well short of the target.
    LevelGame game(R"(,{"item_type":1,"x":360,"y":960,"mass":0,"name":"Rock","target":false})");
    Level* level = game.play("0", "0");
    // The rock's centre is 1100 - 960 = 140 units above the start and 210 short of the target, so
    // a straight launch meets it first.
    game.launch({0.0f, 120.0f});
    game.seconds(1.0);
    ASSERT_NE(game.level(), nullptr);
    // One second after the launch the level is still the same and shows the reason; 1.5 seconds
    // later it must have been replaced. The player therefore gets time to read the text.
    EXPECT_EQ(game.level(), level);
    EXPECT_NE(game.at<LevelText>("UI/CountDown/Reason")->get_text().find("Stuck"),
              std::string::npos);
    game.seconds(1.5);
    EXPECT_NE(game.level(), level) << "replayed within a second of coming to rest, not after 8";
}

TEST(Fairness, ThePencilOfALevelFromOutsideKeepsItInTheEditorUnderAFreshId) {
    LevelGame game;
    LevelDocumentResult read =
        LevelDocumentReader::parse(R"({"id":"1700000000042","name":"Climb","items":[)"
                                   R"({"item_type":0,"x":360,"y":1100,"name":"Start"},)"
                                   R"({"item_type":1,"x":360,"y":750,"name":"Goal"}]})");
    ASSERT_TRUE(read.ok()) << read.error;
    // The lambda below captures this pointer by value, so the document lives as long as the
    // factory, and each root it makes is handed the same document.
    auto source = std::make_shared<const LevelDocument>(*read.document);
    game.ui->run_level_scene(LevelBuilder::make_factory(*source, [source] {
        auto root = std::make_unique<PlayerCreatedLevel>();
        root->source = source;
        return root;
    }));
    game.step(15);
    ASSERT_NE(dynamic_cast<PlayerCreatedLevel*>(game.scene()), nullptr);
    game.tap("UI/HUD/BackToEditor");
    game.step(3);
    auto* editor = dynamic_cast<Screen*>(game.scene());
    ASSERT_NE(editor, nullptr);
    const std::string id = game.state().get_level_in_editor_id();
    EXPECT_FALSE(id.empty());
    EXPECT_NE(id, "1700000000042") << "a fresh id, as dropping the picture gives";
    // Three places must name the same id: the saved "level in editor", the open editor and the
    // stored level looked up next. Otherwise edits would go to another level than the one shown.
    EXPECT_EQ(editor->level_id, id);
    const Json* kept = game.state().get_level(id);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ((*kept)["name"], "Climb");
    EXPECT_EQ((*kept)["items"].size(), 2u);
}

TEST(Fairness, TheFirstLevelsTutorialAsksOnceNotOnEveryReplay) {
    LevelGame game;
    LevelDocumentResult read = LevelDocumentReader::load_file(
        (std::filesystem::path(KELVORA_SOURCE_DIR) / "assets/levels/0/0.json").string());
    ASSERT_TRUE(read.ok()) << read.error;
    const Level::Factory shipped = LevelBuilder::make_factory(*read.document);
    // Registered in place of LevelGame's plain level, which has no tutorial, and before play()
    // builds the scene from the template.
    Templates::add("Levels/0/0", [shipped] { return shipped(); });
    const std::string dialog = "UI/Tutorial/Tutorial1/DialogWindow";
    game.play("0", "0");
    game.seconds(1.5);
    ASSERT_NE(game.at<CanvasItem>(dialog), nullptr);
    ASSERT_TRUE(game.at<CanvasItem>(dialog)->is_visible()) << "asked the first time";
    game.at<Button>(dialog + "/Skip")->pressed.emit();
    game.step();
    // Two replays, so the answer has to last beyond the first one.
    for (int replay = 0; replay < 2; ++replay) {
        game.ui->replay_current_level();
        game.seconds(1.5);
        ASSERT_NE(game.level(), nullptr);
        const auto* shown = game.at<CanvasItem>(dialog);
        // Either outcome counts as not asking: the dialog was never built, or it or one of its
        // parents is hidden.
        EXPECT_TRUE(shown == nullptr || !shown->is_visible_in_tree()) << replay;
        EXPECT_FALSE(game.level()->aimer->rely_on_extern_on_inputs) << "the finger aims";
    }
    // Read from the save and not from the running state, so the mark would also survive a restart
    // of the game.
    EXPECT_TRUE(game.saved_state().is_intro_seen(Tutorial1::SEEN_KEY)) << "kept in the save";
}

}  // namespace
}  // namespace kv::test
