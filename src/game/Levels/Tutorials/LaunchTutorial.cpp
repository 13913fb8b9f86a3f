/*
 * Runs a demonstration launch that waits for an orbiting body to reach a marked place. start()
 * takes over the aimer, the play button starts play_anim(), and that sets `anim_active` once the
 * drag is held. From then on _physics_process() looks for a body at the marker and starts
 * on_body_entered(), which freezes the orbits, releases the aimer and removes the overlay.
 */
#include "game/Levels/Tutorials/LaunchTutorial.h"

#include "engine/render/Sprite.h"
#include "engine/scene/SceneTree.h"
#include "engine/scene/Tween.h"
#include "engine/scene/Wait.h"
#include "engine/ui/Button.h"
#include "game/Levels/Level.h"
#include "game/Player/Aimer.h"

namespace kv {

namespace {

// Passed to each wait here, so the demonstration's timing continues while the tree is paused.
constexpr bool WHILE_PAUSED = true;
/// Above the level's target, pointing down at it.
constexpr Vec2 ARROW_POS{137.0f, 760.0f};
constexpr Vec2 FINGER_EXIT{385.0f, 1300.0f};

}  // namespace

LaunchTutorial::LaunchTutorial() : TutorialOverlay("LaunchTutorial") {
    make_finger();
    auto* arrow = make_child<Sprite>("TargetArrow", "Assets/Imgs/Tutorial/arrow.png");
    arrow->set_position(ARROW_POS);
    arrow->hide();
    make_child<Node2D>("DetectLunchMoment")->set_position(LAUNCH_MOMENT);
    // The level's pair is drawn as two black holes: the text names what the player sees.
    make_dialog("The black holes swing around. Launch when they are out of the way!");
    dialog_button("PlayTutorial")->pressed.connect([this] {
        click();
        if (Node* window = find_child("DialogWindow")) {
            window->queue_free();
        }
        play_anim();
    });
    dialog_button("Skip")->pressed.connect([this] {
        click();
        if (Aimer* aim = aimer_.get()) {
            // Gives the aimer back to the player before the overlay goes; otherwise it would keep
            // relying on external input.
            aim->rely_on_extern_on_inputs = false;
        }
        queue_free();
    });
}

void LaunchTutorial::_ready() {
    TutorialOverlay::_ready();
    set_physics_process(true);
    start();
}

void LaunchTutorial::_physics_process(double /*delta*/) {
    // The orbiting bodies fly in the level while this overlay sits in its screen
    // layer (which follows the camera's zoom): the marker's place is in level coordinates.
    const auto* marker = get_node_as<Node2D>("DetectLunchMoment");
    // Nothing is detected before the drag is complete or after the launch has begun.
    if (!anim_active || !marker || !get_tree()) {
        return;
    }
    // Sampled once per physics step, so DETECT_RADIUS must suit the distance a body covers in a
    // step. With the marker at (247, 955), a body at (250, 959) is 5 away and counts, while one at
    // (254, 955) is 7 away and does not.
    for (Node* node : get_tree()->get_nodes_in_group("massive")) {
        auto* body = dynamic_cast<Node2D*>(node);
        if (body &&
            body->get_global_position().distance_to(marker->get_position()) <= DETECT_RADIUS) {
            on_body_entered(body);
            return;
        }
    }
}

Coroutine LaunchTutorial::start() {
    while (find_aimer() == nullptr) {
        co_await seconds(*this, SEARCH_PERIOD, WHILE_PAUSED);
    }
    aimer_ = find_aimer();
    // Set as soon as the aimer exists, before a button is pressed, so the player cannot aim behind
    // the dialog.
    aimer_->rely_on_extern_on_inputs = true;
}

Coroutine LaunchTutorial::play_anim() {
    Aimer* aim = aimer_.get();
    if (!aim) {
        co_return;
    }
    Level* running = level();
    const Vec2 at = aim->get_global_position();
    // Subtracting FINGER_TIP puts the fingertip, not the picture's origin, on the craft.
    const Vec2 press = (running ? running->tutorial_position(at) : at) - FINGER_TIP;
    finger()->show();
    slide_finger(press, 0.7);
    co_await seconds(*this, 1.0, WHILE_PAUSED);
    // The aimer may have gone during the wait, so the reference is read again before use.
    if (!(aim = aimer_.get())) {
        co_return;
    }
    set_finger_pressed(true);
    aim->grab();
    aim->start_aiming();
    // The aimer's drag and the finger cover the same DRAG in the same second, which keeps the
    // fingertip on the dragged point.
    slide_drag(DRAG, 1.0);
    slide_finger(press + DRAG, 1.0);
    co_await seconds(*this, 1.0, WHILE_PAUSED);
    // Armed once the drag is complete, so the launch always uses the demonstrated drag.
    anim_active = true;
}

Coroutine LaunchTutorial::on_body_entered(Node* /*body*/) {
    if (!anim_active) {
        co_return;
    }
    // Cleared before the first wait, so the following physics steps cannot start a second launch.
    anim_active = false;
    set_system_moving(false);
    auto* arrow = get_node_as<Sprite>("TargetArrow");
    arrow->show();
    Tween* tween = animator();
    // Four bobs of 0.5 s each, starting at 0, 0.5, 1.0 and 1.5 s: 0.25 s down, then 0.25 s up.
    // Together they fill the ARROW_SECONDS waited below.
    for (int i = 0; i < 4; ++i) {
        const double at = i * ARROW_SECONDS / 4.0;
        tween->interpolate_property(arrow, &Node2D::set_position, ARROW_POS,
                                    ARROW_POS + Vec2{0.0f, 24.0f}, ARROW_SECONDS / 8.0, Trans::Quad,
                                    Ease::InOut, at);
        tween->interpolate_property(arrow, &Node2D::set_position, ARROW_POS + Vec2{0.0f, 24.0f},
                                    ARROW_POS, ARROW_SECONDS / 8.0, Trans::Quad, Ease::InOut,
                                    at + ARROW_SECONDS / 8.0);
    }
    tween->start();
    co_await seconds(*this, ARROW_SECONDS, WHILE_PAUSED);
    arrow->hide();
    set_finger_pressed(false);
    if (Aimer* aim = aimer_.get()) {
        // Releases at the drag position the demonstration has reached, so this drag sets the
        // launch.
        aim->release(aim->external_mouse_position);
    }
    // The orbits resume only after the release, so the bodies are still where they were detected
    // when the craft launches.
    set_system_moving(true);
    slide_finger(FINGER_EXIT, 0.3);
    co_await seconds(*this, 0.3, WHILE_PAUSED);
    queue_free();
}

// Stops or resumes only the "BinaryMassivesSystem" node's physics; a level without that node is
// left as it is.
void LaunchTutorial::set_system_moving(bool moving) const {
    Level* running = level();
    if (Node* system = running ? running->find_child("BinaryMassivesSystem") : nullptr) {
        system->set_physics_process(moving);
    }
}

}  // namespace kv
