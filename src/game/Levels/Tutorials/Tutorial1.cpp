/*
 * Demonstrates three drag lengths by moving the aimer's external position and the finger picture
 * together. start() waits for the aimer and opens the dialog unless the save has this tutorial
 * marked as seen; the buttons then lead to play_main_tutorial() or skip(). Both paths return the
 * aimer to the player before finish() removes the overlay and its pointers. `g_mouse_position`
 * holds the unrotated drag of the current phase, which the sweep turns around the craft.
 */
#include "game/Levels/Tutorials/Tutorial1.h"

#include <numbers>

#include "engine/render/Sprite.h"
#include "engine/scene/SceneTree.h"
#include "engine/scene/Tween.h"
#include "engine/scene/Wait.h"
#include "engine/ui/Button.h"
#include "engine/ui/Panel.h"
#include "game/Global/Global.h"
#include "game/Levels/Level.h"
#include "game/Player/Aimer.h"
#include "game/UI/TopBar/HUD.h"

namespace kv {

namespace {

// Nearly a half turn, 162 degrees, in the negative direction.
constexpr double SWEEP = -0.9 * std::numbers::pi;

Vec2 rotated(Vec2 v, double angle) {
    return v.rotated(static_cast<float>(angle));
}

}  // namespace

Tutorial1::Tutorial1() : TutorialOverlay("Tutorial1") {
    make_finger();
    Panel* dialog = make_dialog(
        "Drag the spacecraft back like a slingshot and let go. "
        "Shorter drags earn more stars.");
    dialog->hide();
    hide();
    dialog_button("PlayTutorial")->pressed.connect([this] {
        click();
        // Saved at the press, so leaving the level midway still counts as seen.
        remember_seen();
        get_node<CanvasItem>("DialogWindow").hide();
        play_main_tutorial();
    });
    dialog_button("Skip")->pressed.connect([this] {
        click();
        remember_seen();
        get_node<CanvasItem>("DialogWindow").hide();
        skip();
    });
}

void Tutorial1::_ready() {
    TutorialOverlay::_ready();
    // The star bar is left alone until the demonstrated drag begins.
    set_process(false);
    start();
}

Coroutine Tutorial1::start() {
    while (find_aimer() == nullptr) {
        co_await seconds(*this, SEARCH_PERIOD);
    }
    aimer_ = find_aimer();
    if (const Global* global = Global::of(*this);
        global && global->game_state.is_intro_seen(SEEN_KEY)) {
        // Played or skipped once: a replay leaves the craft to the player's finger.
        co_return;
    }
    aimer_->rely_on_extern_on_inputs = true;
    show();
    get_node<CanvasItem>("DialogWindow").show();
    get_tree()->screen_resized.connect(sigc::mem_fun(*this, &Tutorial1::on_resize));
    // Computes the finger's start at once instead of waiting for the first resize.
    on_resize();
}

void Tutorial1::remember_seen() {
    if (Global* global = Global::of(*this)) {
        global->game_state.mark_intro_seen(SEEN_KEY);
        global->game_state.save_game_state();
    }
}

// Only the starting point is recalculated; slides already scheduled keep the targets they were
// given.
void Tutorial1::on_resize() {
    Aimer* aim = aimer_.get();
    Level* running = level();
    if (aim && running) {
        finger_initial_pos = running->tutorial_position(aim->get_global_position()) - FINGER_TIP;
    }
}

void Tutorial1::set_aimer_mouse_position_from_angle(double angle) {
    // Aimer and finger get the same rotated drag: the aimer as an offset from the craft, the
    // finger added to its starting point.
    const Vec2 drag = rotated(g_mouse_position, angle);
    if (Aimer* aim = aimer_.get()) {
        aim->external_mouse_position = drag;
    }
    if (Sprite* picture = finger()) {
        picture->set_position(finger_initial_pos + drag);
    }
}

Coroutine Tutorial1::play_main_tutorial() {
    finger()->show();
    slide_finger(finger_initial_pos, 1.0);
    co_await seconds(*this, 1.0);
    Aimer* aim = aimer_.get();
    if (!aim) {
        co_return;
    }
    aim->grab();
    aim->start_aiming();
    set_finger_pressed(true);
    co_await next_frame(*this);
    // From now on the star bar follows the demonstrated drag, as it follows a player's.
    set_process(true);
    // Each phase starts at the angle where the previous one ended, so the drag does not jump
    // around the craft. The three last 3.0, 4.5 and 6.0 s.
    co_await seconds(*this, animate(THREE_STARS_MOUSE_POSITION, 0.5, 2.0, 0.0, SWEEP));
    co_await seconds(*this, animate(TWO_STARS_MOUSE_POSITION, 1.0, 3.0, SWEEP, 0.0));
    co_await seconds(*this, animate(ONE_STAR_MOUSE_POSITION, 1.5, 4.0, 0.0, SWEEP));
    // Brings the drag back to zero in 0.5 s, and the wait allows another 0.5 s before letting go.
    slide_drag({}, 0.5);
    slide_finger(finger_initial_pos, 0.5);
    co_await seconds(*this, 1.0);
    set_finger_pressed(false);
    if (Aimer* still = aimer_.get()) {
        // Inside the grab radius: the aimer springs back and nothing is launched.
        still->release({});
    }
    co_await seconds(*this, 0.2);
    if (Aimer* still = aimer_.get()) {
        // Cleared before `finished` is emitted, so the player already controls the aimer when the
        // next tutorial appears.
        still->rely_on_extern_on_inputs = false;
    }
    finish();
    // finish() has already called queue_free(), so this emit relies on the deletion being
    // deferred.
    finished.emit();
}

double Tutorial1::animate(Vec2 mouse_position, double translation_duration,
                          double rotation_duration, double start_angle, double end_angle) {
    const Vec2 first = rotated(mouse_position, start_angle);
    slide_drag(first, translation_duration);
    slide_finger(finger_initial_pos + first, translation_duration);
    Tween* tween = animator();
    // The sweep starts 0.5 s after the slide ends. With a 0.5 s slide and a 2.0 s rotation, it
    // begins at 1.0 s and the phase returns 3.0.
    const double hold = translation_duration + 0.5;
    tween->interpolate_callback(this, hold,
                                [this, mouse_position] { g_mouse_position = mouse_position; });
    tween->interpolate_method<double>(
        this,
        [this, mouse_position](double angle) {
            // Set on each step because the rotation uses this member. The first step is at
            // start_angle, where the slide ended, so the motion continues smoothly.
            g_mouse_position = mouse_position;
            set_aimer_mouse_position_from_angle(angle);
        },
        start_angle, end_angle, rotation_duration, Trans::Cubic, Ease::Out, hold);
    tween->start();
    return hold + rotation_duration;
}

Coroutine Tutorial1::skip() {
    // Emitted first, so listeners react at once, while the aimer stays on external input for
    // another 0.2 s.
    skipped.emit();
    co_await seconds(*this, 0.2);
    if (Aimer* aim = aimer_.get()) {
        aim->rely_on_extern_on_inputs = false;
    }
    finish();
}

void Tutorial1::_process(double delta) {
    TutorialOverlay::_process(delta);
    const Aimer* aim = aimer_.get();
    Level* running = level();
    if (HUD* hud = running ? running->get_hud() : nullptr; hud && aim) {
        // The length of the launch velocity is what the bar measures, so it changes with the drag.
        hud->update_stars_progress(aim->initial_velocity.length());
    }
}

void Tutorial1::finish() {
    set_process(false);
    hide();
    // These nodes are siblings owned by the parent, so they are looked up by name and may be
    // absent.
    if (Node* parent = get_parent()) {
        // What pointed the way during the demonstration goes with it.
        for (const char* name : {"TargetArrow", "AnimationPlayer", "Tutorial0"}) {
            if (Node* element = parent->find_child(name)) {
                element->queue_free();
            }
        }
    }
    queue_free();
}

}  // namespace kv
