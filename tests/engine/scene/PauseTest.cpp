/*
 * Checks which nodes keep running while a SceneTree is paused. A table pairs the tree's pause
 * state with the pause mode of an owner node, and for each row a probe, a timer, a tween and an
 * animation run under that owner for ten frames. They set no mode themselves, so the owner's
 * decides for them. The second test nests modes to show that the nearest one set wins.
 */
#include <gtest/gtest.h>

#include "SceneSteps.h"
#include "engine/scene/AnimationPlayer.h"
#include "engine/scene/Node2D.h"
#include "engine/scene/SceneTree.h"
#include "engine/scene/Timer.h"
#include "engine/scene/Tween.h"

using namespace kv;
using kv::test::step_frames;

namespace {

// Counts its callbacks, with all four kinds switched on, so a zero can only come from the pause.
struct Probe : Node2D {
    Probe() : Node2D("Probe") {
        set_process(true);
        set_physics_process(true);
        set_process_input(true);
        set_process_unhandled_input(true);
    }
    void _process(double) override { ++process; }
    void _physics_process(double) override { ++physics; }
    void _input(InputEvent&) override { ++input; }
    void _unhandled_input(InputEvent&) override { ++unhandled; }
    int process = 0, physics = 0, input = 0, unhandled = 0;
};

struct PauseCase {
    bool tree_paused;
    PauseMode owner_mode;
    bool runs;
};

// The probe and its timer, tween and animation inherit from the owner.
const PauseCase PAUSE_CASES[] = {
    {false, PauseMode::Inherit, true}, {false, PauseMode::Stop, true},
    {false, PauseMode::Process, true}, {true, PauseMode::Inherit, false},
    {true, PauseMode::Stop, false},    {true, PauseMode::Process, true},
};

}  // namespace

TEST(Pause, ModesGateProcessPhysicsInputTimersTweensAndAnimations) {
    for (const auto& c : PAUSE_CASES) {
        SCOPED_TRACE(::testing::Message()
                     << "paused " << c.tree_paused << " mode " << static_cast<int>(c.owner_mode));
        SceneTree tree;
        auto* owner = tree.get_root()->make_child<Node>("Owner");
        owner->set_pause_mode(c.owner_mode);
        auto* probe = owner->make_child<Probe>();
        auto* timer = owner->make_child<Timer>();
        int timeouts = 0;
        timer->timeout.connect([&] { ++timeouts; });
        timer->start(0.05);
        auto* tween = owner->make_child<Tween>();
        tween->interpolate_property(probe, &Node2D::set_position, Vec2{0, 0}, Vec2{10, 0}, 0.1);
        tween->start();
        auto* player = owner->make_child<AnimationPlayer>();
        auto anim = std::make_shared<Animation>(0.1);
        // The track finds its target by path, so this must match the name given in Probe's
        // constructor.
        anim->add_value_track("Probe", &Node2D::set_rotation).key(0.0, 0.0f).key(0.1, 1.0f);
        player->add_animation("spin", anim);
        player->play("spin");
        // Pausing comes after everything has been started, so in the held rows the tween and the
        // animation are active but do not advance.
        tree.set_paused(c.tree_paused);

        step_frames(tree, 10);
        InputEvent press = InputEvent::touch_press({5, 5});
        tree.dispatch_input(press);

        // At 1/60 s a frame, the 0.05 s timer fires in frames 3, 6 and 9, and the tween and
        // animation of 0.1 s are over after 6. Ten frames therefore give 3 timeouts and both end
        // values.
        const int frames = c.runs ? 10 : 0;
        EXPECT_EQ(probe->process, frames);
        EXPECT_EQ(probe->physics, frames);
        EXPECT_EQ(probe->input, c.runs ? 1 : 0);
        EXPECT_EQ(probe->unhandled, c.runs ? 1 : 0);
        EXPECT_EQ(timeouts, c.runs ? 3 : 0);
        EXPECT_EQ(probe->get_position(), (Vec2{c.runs ? 10.0f : 0.0f, 0.0f}));
        EXPECT_EQ(probe->get_rotation(), c.runs ? 1.0f : 0.0f);
        EXPECT_EQ(tween->is_active(), !c.runs);
        EXPECT_EQ(player->is_playing(), !c.runs);
    }
}

TEST(Pause, ProcessModeChildRunsUnderAStoppedParent) {
    SceneTree tree;
    auto* popup = tree.get_root()->make_child<Node>("Popup");
    popup->set_pause_mode(PauseMode::Stop);
    auto* inner = popup->make_child<Node>("Inner");
    // Process set here overrides the Stop above it for everything below, so the first probe runs
    // and its cousin directly under the popup does not.
    inner->set_pause_mode(PauseMode::Process);
    auto* probe = inner->make_child<Probe>();
    auto* stopped = popup->make_child<Probe>();
    tree.set_paused(true);
    step_frames(tree, 3);
    EXPECT_EQ(probe->process, 3);
    EXPECT_EQ(stopped->process, 0);
    tree.set_paused(false);
    step_frames(tree, 1);
    EXPECT_EQ(stopped->process, 1);
}
