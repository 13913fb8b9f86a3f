/*
 * Checks the easing curves as plain functions, then drives a tween through a real scene tree. The
 * scene tests share one pattern: tracks are queued on the tween, start() sets them going,
 * step_frames advances the tree by frames of 1/60 s, and the node's getters show what was written.
 * Tracks do not move before start(), so that order matters. Later tests cancel tracks or free
 * nodes, from outside and from within a running callback, to pin down what still runs and which
 * signals still fire.
 */
#include <gtest/gtest.h>

#include "SceneSteps.h"
#include "engine/scene/Node2D.h"
#include "engine/scene/SceneTree.h"
#include "engine/scene/Tween.h"

using namespace kv;
using kv::test::step_frames;

namespace {

// Here t is the fraction of the run and expected the fraction of the way to the end value. The
// composed forms use half a curve for each half of t: quad in-out at 0.25 is in(0.5) / 2 = 0.125,
// and out-in at 0.75 is 0.5 + in(0.5) / 2 = 0.625.
struct EaseCase {
    Trans trans;
    Ease ease;
    double t;
    double expected;
};

// Hand-computed points of each curve, including the composed in-out and out-in forms.
const EaseCase EASE_CASES[] = {
    {Trans::Linear, Ease::In, 0.25, 0.25},
    {Trans::Linear, Ease::OutIn, 0.25, 0.25},
    {Trans::Quad, Ease::In, 0.5, 0.25},
    {Trans::Quad, Ease::Out, 0.5, 0.75},
    {Trans::Quad, Ease::InOut, 0.25, 0.125},
    {Trans::Quad, Ease::InOut, 0.75, 0.875},
    {Trans::Quad, Ease::OutIn, 0.25, 0.375},
    {Trans::Quad, Ease::OutIn, 0.75, 0.625},
    {Trans::Cubic, Ease::In, 0.5, 0.125},
    {Trans::Cubic, Ease::Out, 0.5, 0.875},
    {Trans::Cubic, Ease::InOut, 0.25, 0.0625},
    {Trans::Cubic, Ease::OutIn, 0.75, 0.5625},
    {Trans::Back, Ease::In, 0.5, -0.0876975},
    {Trans::Back, Ease::Out, 0.5, 1.0876975},
    {Trans::Back, Ease::OutIn, 0.25, 0.54384875},
    {Trans::Elastic, Ease::In, 0.5, -0.015625},
    {Trans::Elastic, Ease::Out, 0.5, 1.015625},
    {Trans::Elastic, Ease::InOut, 0.25, -0.0078125},
    {Trans::Elastic, Ease::OutIn, 0.75, 0.4921875},
};

// Two tests cross this list with the eases below, 5 x 4 = 20 forms, so a curve added here is
// covered by both.
const Trans ALL_TRANS[] = {Trans::Linear, Trans::Quad, Trans::Cubic, Trans::Back, Trans::Elastic};
const Ease ALL_EASES[] = {Ease::In, Ease::Out, Ease::InOut, Ease::OutIn};

// Members initialise in declaration order, and ship needs the tree as tween needs ship, so the
// order must stay. The two pointers do not own their nodes; the tree does.
struct TweenScene : ::testing::Test {
    SceneTree tree;
    Node2D* ship = tree.get_root()->make_child<Node2D>("Ship");
    Tween* tween = ship->make_child<Tween>();
};

}  // namespace

TEST(Easing, CurvesPassThroughKnownPoints) {
    for (const auto& c : EASE_CASES) {
        EXPECT_NEAR(Easing::ease(c.trans, c.ease, c.t), c.expected, 1e-7)
            << "trans " << static_cast<int>(c.trans) << " ease " << static_cast<int>(c.ease)
            << " t " << c.t;
    }
}

TEST(Easing, EveryFormStartsAtZeroEndsAtOneAndClamps) {
    for (Trans trans : ALL_TRANS) {
        for (Ease ease : ALL_EASES) {
            EXPECT_NEAR(Easing::ease(trans, ease, 0.0), 0.0, 1e-12);
            EXPECT_NEAR(Easing::ease(trans, ease, 1.0), 1.0, 1e-12);
            // Times outside 0..1 must be clamped before the curve is applied: a bare quad-in would
            // give 9 for -3.
            EXPECT_NEAR(Easing::ease(trans, ease, -3.0), 0.0, 1e-12);
            EXPECT_NEAR(Easing::ease(trans, ease, 7.0), 1.0, 1e-12);
        }
    }
}

TEST_F(TweenScene, EveryFormEndsExactlyOnTheTargetValue) {
    for (Trans trans : ALL_TRANS) {
        for (Ease ease : ALL_EASES) {
            ship->set_position({0, 0});
            tween->interpolate_property(ship, &Node2D::set_position, Vec2{0, 0},
                                        Vec2{100.3f, -7.1f}, 0.5, trans, ease);
            ASSERT_TRUE(tween->start());
            // 0.5 s is 30 frames; the 31st leaves room for rounding in the summed time.
            step_frames(tree, 31);
            // The comparison is exact, so a last step computed as start + (end - start) * eased
            // could miss by a rounding error. The end value has to arrive as it was given.
            EXPECT_EQ(ship->get_position(), (Vec2{100.3f, -7.1f}));
            // One tween serves all 20 runs, so each has to leave it idle for the next.
            EXPECT_FALSE(tween->is_active());
        }
    }
}

TEST_F(TweenScene, ValueFollowsTheCurveAfterTheDelay) {
    tween->interpolate_property(ship, &Node2D::set_rotation, 0.0f, 2.0f, 1.0, Trans::Quad, Ease::In,
                                0.5);
    // 9 is neither end of the track, so an early write of the start value 0 would show.
    ship->set_rotation(9.0f);
    tween->start();
    step_frames(tree, 29);
    EXPECT_EQ(ship->get_rotation(), 9.0f);  // nothing is written during the delay
    // This makes 60 frames in all: 0.5 s of delay and 0.5 s of the 1 s run.
    step_frames(tree, 31);
    EXPECT_NEAR(ship->get_rotation(), 2.0 * 0.25, 1e-5);  // half-way through: quad-in gives 1/4
    step_frames(tree, 30);
    EXPECT_EQ(ship->get_rotation(), 2.0f);
}

TEST_F(TweenScene, ColoursMethodsAndCallbacksRunAndSignalInOrder) {
    std::vector<std::string> log;
    double last = -1.0;
    tween->interpolate_property(ship, &CanvasItem::set_modulate, Color{1, 1, 1, 1},
                                Color{0, 0.5f, 1, 0}, 0.25, Trans::Linear, Ease::InOut, 0.0,
                                "fade");
    tween->interpolate_method(
        ship, [&](double v) { last = v; }, 10.0, 20.0, 0.5, Trans::Cubic, Ease::Out, 0.0, "zoom");
    // A callback counts as a track: it runs at 0.1 s, and then its key is reported as completed.
    // The fade ends at 0.25 s and the zoom at 0.5 s, so 40 frames (0.67 s) cover all three and the
    // final signal.
    tween->interpolate_callback(
        ship, 0.1, [&] { log.push_back("callback"); }, "cb");
    tween->tween_completed.connect([&](Node* target, const std::string& key) {
        EXPECT_EQ(target, ship);
        log.push_back(key);
    });
    tween->tween_all_completed.connect([&] { log.push_back("all"); });
    tween->start();
    step_frames(tree, 40);
    EXPECT_EQ(ship->get_modulate(), (Color{0, 0.5f, 1, 0}));
    EXPECT_EQ(last, 20.0);
    EXPECT_EQ(log, (std::vector<std::string>{"callback", "cb", "fade", "zoom", "all"}));
}

TEST_F(TweenScene, TracksWaitForStartAndTheTweenCanBeRefilled) {
    tween->interpolate_property(ship, &Node2D::set_position, Vec2{0, 0}, Vec2{10, 0}, 0.1);
    step_frames(tree, 10);
    EXPECT_EQ(ship->get_position(), (Vec2{0, 0}));
    tween->start();
    step_frames(tree, 10);
    EXPECT_EQ(ship->get_position(), (Vec2{10, 0}));
    // A finished tween is empty: starting it again with a new track runs only that one.
    tween->interpolate_property(ship, &Node2D::set_scale, Vec2{1, 1}, Vec2{2, 2}, 0.1);
    // If the first track were still held it would pull the ship back to (10, 0), so 55 has to
    // survive the second run.
    ship->set_position({55, 0});
    tween->start();
    step_frames(tree, 10);
    EXPECT_EQ(ship->get_position(), (Vec2{55, 0}));
    EXPECT_EQ(ship->get_scale(), (Vec2{2, 2}));
}

TEST_F(TweenScene, StopAllCancelsWithoutSignalsAndLeavesValues) {
    int completions = 0;
    tween->tween_completed.connect([&](Node*, const std::string&) { ++completions; });
    // Both signals feed one counter, so a final zero shows that neither fired.
    tween->tween_all_completed.connect([&] { ++completions; });
    tween->interpolate_property(ship, &Node2D::set_position, Vec2{0, 0}, Vec2{60, 0}, 1.0);
    tween->start();
    step_frames(tree, 30);
    const Vec2 halfway = ship->get_position();
    tween->stop_all();
    EXPECT_FALSE(tween->is_active());
    step_frames(tree, 60);
    EXPECT_EQ(ship->get_position(), halfway);
    EXPECT_FALSE(tween->start());  // nothing left to run
    step_frames(tree, 60);
    EXPECT_EQ(ship->get_position(), halfway);
    EXPECT_EQ(completions, 0);
}

TEST_F(TweenScene, StopAllFromACallbackCancelsTheRestAndANewTrackStillRuns) {
    auto* other = tree.get_root()->make_child<Node2D>("Other");
    // Runs at about frame 6, in the middle of the tween's own update. The ship has then covered
    // about 6 of its 60 units, hence the limit of 10 below, and the new track ends by about frame
    // 12 of the 30.
    tween->interpolate_callback(nullptr, 0.1, [&] {
        tween->stop_all();
        tween->interpolate_property(other, &Node2D::set_position, Vec2{0, 0}, Vec2{5, 5}, 0.1);
        tween->start();
    });
    tween->interpolate_property(ship, &Node2D::set_position, Vec2{0, 0}, Vec2{60, 0}, 1.0);
    tween->start();
    step_frames(tree, 30);
    EXPECT_LT(ship->get_position().x, 10.0f);
    EXPECT_EQ(other->get_position(), (Vec2{5, 5}));
    EXPECT_FALSE(tween->is_active());
}

TEST_F(TweenScene, FreedTargetIsSkippedAndDoesNotHoldBackCompletion) {
    auto* doomed = tree.get_root()->make_child<Node2D>("Doomed");
    int all = 0;
    tween->tween_all_completed.connect([&] { ++all; });
    tween->interpolate_property(doomed, &Node2D::set_position, Vec2{0, 0}, Vec2{9, 9}, 1.0);
    tween->interpolate_callback(doomed, 0.5, [&] { ADD_FAILURE() << "callback on a freed node"; });
    tween->interpolate_property(ship, &Node2D::set_position, Vec2{0, 0}, Vec2{1, 1}, 0.2);
    tween->start();
    step_frames(tree, 2);
    // The node goes while its 1 s track is under way and its callback is not yet due. The 72
    // frames in all pass both times, so the dead tracks have their chance to run or to hold back
    // the final signal.
    doomed->queue_free();
    step_frames(tree, 70);
    EXPECT_EQ(all, 1);
    EXPECT_FALSE(tween->is_active());
}

TEST_F(TweenScene, TweenFreedByItsOwnCallbackStopsCleanly) {
    auto owned = std::make_unique<Tween>("Loose");
    Tween* loose = ship->add_child(std::move(owned));
    bool after = false;
    // The tween is destroyed inside its own update while a second callback is due in the same
    // frame; that one must not run.
    loose->interpolate_callback(nullptr, 0.0, [&] {
        std::unique_ptr<Node> gone = ship->remove_child(loose);  // destroyed right here
    });
    loose->interpolate_callback(nullptr, 0.0, [&] { after = true; });
    loose->start();
    step_frames(tree, 2);
    EXPECT_FALSE(after);
    EXPECT_EQ(ship->find_child("Loose"), nullptr);
}

TEST_F(TweenScene, RemoveCancelsOnlyTheMatchingTracksAndSpeedScaleSpeedsUp) {
    auto* other = tree.get_root()->make_child<Node2D>("Other");
    tween->interpolate_property(ship, &Node2D::set_position, Vec2{0, 0}, Vec2{10, 0}, 1.0,
                                Trans::Linear, Ease::InOut, 0.0, "move");
    tween->interpolate_property(ship, &Node2D::set_scale, Vec2{1, 1}, Vec2{3, 3}, 1.0,
                                Trans::Linear, Ease::InOut, 0.0, "grow");
    tween->interpolate_property(other, &Node2D::set_position, Vec2{0, 0}, Vec2{0, 10}, 1.0);
    tween->set_speed_scale(2.0);
    tween->start();
    tween->remove(ship, "move");
    // Removal goes by target and key together, so the ship's "grow" and the other node's track
    // remain.
    EXPECT_EQ(tween->get_track_count(), 2);
    // The runtime is in unscaled seconds: it stays 1.0 although the speed scale is 2.
    EXPECT_NEAR(tween->get_runtime(), 1.0, 1e-12);
    step_frames(tree, 30);  // half a second at double speed ends everything
    EXPECT_EQ(ship->get_position(), (Vec2{0, 0}));
    EXPECT_EQ(ship->get_scale(), (Vec2{3, 3}));
    EXPECT_EQ(other->get_position(), (Vec2{0, 10}));
    EXPECT_FALSE(tween->is_active());
}
