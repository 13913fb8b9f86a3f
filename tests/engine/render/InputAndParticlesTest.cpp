/*
 * Feeds made-up SDL events through the window into the scene tree and checks what nodes and a
 * button receive, then runs particle emitters by hand. The push helpers only queue events in SDL;
 * pump() hands them to the tree and steps it once, so the checks come after it. A recorder node
 * keeps copies of the events that reach the early and late stages. The particle tests need no tree
 * and call advance() with a fixed time step.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/CPUParticles2D.h"
#include "engine/render/RenderFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/GuiInput.h"

namespace kv::test {

namespace {

// Records what reaches the early and late input stages.
struct Recorder : Node {
    std::vector<InputEvent> early, late;
    Recorder() : Node("Recorder") {
        set_process_input(true);
        set_process_unhandled_input(true);
    }
    // Keeps a copy and leaves the event as it is, so recording does not stop it from reaching
    // controls or the late stage.
    void _input(InputEvent& e) override { early.push_back(e); }
    void _unhandled_input(InputEvent& e) override { late.push_back(e); }
};

// The position is in window pixels, not design units.
void push_mouse_button(int x, int y, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = x;
    e.button.y = y;
    // SDL gives mouse events made from touches the id SDL_TOUCH_MOUSEID, so 0 makes this a plain
    // mouse.
    e.button.which = 0;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
}

// SDL gives finger positions as fractions of the window, from 0 to 1, unlike the pixels of mouse
// events.
void push_finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
}

void push_key(SDL_Keycode key) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.sym = key;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
}

class InputTest : public RenderFixture {
  protected:
    // One design unit is 1080 / 720 = 1.5 pixels, so pixel (540, 960) is design point (360, 640).
    void SetUp() override { open({1080, 1920}, {720, 1280}); }
    // Polling comes first, so the queued events are with the tree before it steps.
    void pump() {
        window->poll_events(*tree);
        tree->step(1.0 / 60.0);
    }
};

}  // namespace

TEST_F(InputTest, MouseClickArrivesAsClickInDesignUnits) {
    auto* rec = tree->get_root()->make_child<Recorder>();
    push_mouse_button(540, 960, true);
    push_mouse_button(540, 960, false);
    pump();
    ASSERT_EQ(rec->early.size(), 2u);
    EXPECT_TRUE(rec->early[0].is_action_pressed("Click"));
    EXPECT_TRUE(rec->early[0].position.is_equal_approx({360, 640}));
    EXPECT_TRUE(rec->early[1].is_action_released("Click"));
    EXPECT_TRUE(tree->input().pointer_position().is_equal_approx({360, 640}));
}

TEST_F(InputTest, TouchesGetFingerIndicesEscapeIsBack) {
    auto* rec = tree->get_root()->make_child<Recorder>();
    push_finger(SDL_FINGERDOWN, 77, 0.5f, 0.25f);
    push_finger(SDL_FINGERDOWN, 12, 0.1f, 0.1f);
    push_finger(SDL_FINGERMOTION, 77, 0.5f, 0.5f);
    push_finger(SDL_FINGERUP, 77, 0.5f, 0.5f);
    push_finger(SDL_FINGERDOWN, 99, 0.2f, 0.2f);  // takes the freed index 0
    push_finger(SDL_FINGERUP, 5, 0.2f, 0.2f);     // never went down: dropped
    push_key(SDLK_ESCAPE);
    pump();
    // Seven events were pushed, and the release of the unknown finger is the one missing.
    ASSERT_EQ(rec->early.size(), 6u);
    EXPECT_EQ(rec->early[0].type, InputEvent::Type::TouchPress);
    EXPECT_EQ(rec->early[0].finger, 0);
    // The fractions scale to design units: 0.5 × 720 = 360 and 0.25 × 1280 = 320.
    EXPECT_TRUE(rec->early[0].position.is_equal_approx({360, 320}));
    EXPECT_TRUE(rec->early[0].is_action_pressed("Click"));
    EXPECT_EQ(rec->early[1].finger, 1);
    // The second finger went down while the first was held, and it does not count as a click.
    EXPECT_FALSE(rec->early[1].is_action_pressed("Click"));
    EXPECT_EQ(rec->early[2].type, InputEvent::Type::TouchDrag);
    // The drag carries the way moved since the press: (0.5 - 0.25) × 1280 = 320 down.
    EXPECT_TRUE(rec->early[2].relative.is_equal_approx({0, 320}));
    EXPECT_EQ(rec->early[3].type, InputEvent::Type::TouchRelease);
    EXPECT_EQ(rec->early[4].finger, 0);
    EXPECT_EQ(rec->early[5].type, InputEvent::Type::Back);
}

TEST_F(InputTest, RealClickPressesAButtonAndNeverReachesTheLateStage) {
    GuiInput::install(*tree);
    auto* rec = tree->get_root()->make_child<Recorder>();
    auto* button = tree->get_root()->make_child<Button>("B", "Go");
    button->set_position({300, 600});
    button->set_size({120, 80});
    int presses = 0;
    button->pressed.connect([&] { ++presses; });
    push_mouse_button(540, 960, true);  // design (360, 640): on the button
    push_mouse_button(540, 960, false);
    pump();
    EXPECT_EQ(presses, 1);
    EXPECT_TRUE(rec->late.empty());

    button->set_disabled(true);
    push_mouse_button(540, 960, true);
    push_mouse_button(540, 960, false);
    pump();
    EXPECT_EQ(presses, 1);

    push_mouse_button(60, 60, true);  // off every control: the late stage hears it
    pump();
    // Exactly one event also proves that the press and release on the disabled button did not get
    // through to the late stage.
    EXPECT_EQ(rec->late.size(), 1u);
}

TEST(Particles, SameSeedSameParticlesAndOneShotFinishes) {
    auto make = [] {
        auto p = std::make_unique<CPUParticles2D>();
        p->set_amount(12);
        p->set_lifetime(0.5f);
        p->set_one_shot(true);
        // Full explosiveness with one shot sends out all 12 particles together, which the alive
        // count after the first step relies on.
        p->set_explosiveness(1.0f);
        p->set_initial_velocity_range(50, 100);
        p->set_spread(30);
        p->set_direction({0, -1});
        p->set_gravity({0, 200});
        p->set_seed(42);
        p->restart();
        return p;
    };
    auto a = make(), b = make();
    int finished = 0;
    a->finished.connect([&] { ++finished; });
    a->advance(1.0 / 60.0);
    b->advance(1.0 / 60.0);
    EXPECT_EQ(a->get_alive_count(), 12);
    // With the step above this makes 11 steps, about 0.18 s. Even the slowest particle at the
    // widest angle has then risen about 50 × cos 30° × 0.18 = 8 units and fallen under 4 by
    // gravity, so y is still negative.
    for (int i = 0; i < 10; ++i) {
        a->advance(1.0 / 60.0);
        b->advance(1.0 / 60.0);
    }
    for (std::size_t i = 0; i < a->get_particles().size(); ++i) {
        EXPECT_EQ(a->get_particles()[i].position, b->get_particles()[i].position);
        // Aimed up within ±30°: moving up, mostly.
        EXPECT_LT(a->get_particles()[i].position.y, 0.0f);
    }
    // Forty more steps bring the total to 51, or 0.85 s, well past the 0.5 s lifetime. The emitter
    // goes on being advanced after its end, and finished must still fire only once.
    for (int i = 0; i < 40; ++i) {
        a->advance(1.0 / 60.0);
    }
    EXPECT_EQ(a->get_alive_count(), 0);
    EXPECT_FALSE(a->is_emitting());
    EXPECT_EQ(finished, 1);
}

TEST(Particles, ContinuousEmitterKeepsAboutAmountAlive) {
    CPUParticles2D p;
    p.set_amount(30);
    p.set_lifetime(1.0f);
    p.set_seed(3);
    p.restart();
    // 150 steps are 2.5 s, two and a half lifetimes, so the first particles have long been
    // replaced and the count has settled.
    for (int i = 0; i < 150; ++i) {
        p.advance(1.0 / 60.0);
    }
    EXPECT_GE(p.get_alive_count(), 27);
    EXPECT_LE(p.get_alive_count(), 30);
    EXPECT_TRUE(p.is_emitting());
}

}  // namespace kv::test
