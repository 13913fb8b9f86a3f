/*
 * Guards the repeatability of the engine's frame loop by running a scripted scene and hashing the
 * state of its 2D nodes. The scene mixes per-frame and physics movement, coroutine waits, tweens,
 * timers, an animation and a pause, so a change in the order or timing of these tends to alter the
 * hash. One test compares the end state with a stored value, the other steps two trees side by
 * side. The script must not use random numbers or clock time, or both tests lose their meaning.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>

#include "SceneSteps.h"
#include "engine/core/Math.h"
#include "engine/scene/AnimationPlayer.h"
#include "engine/scene/Node2D.h"
#include "engine/scene/SceneTree.h"
#include "engine/scene/Timer.h"
#include "engine/scene/Tween.h"
#include "engine/scene/Wait.h"

using namespace kv;
using kv::test::step_frames;

namespace {

// Drifts and spins every frame.
struct Drifter : Node2D {
    // The index gives each drifter its own direction and speed, so mixing up two of them would
    // change the hash.
    explicit Drifter(int i)
        : Node2D("Drifter"), velocity(std::cos(i * 0.7) * 40.0, std::sin(i * 1.3) * 25.0) {
        set_process(true);
    }
    void _process(double dt) override {
        translate(velocity * dt);
        rotate(static_cast<float>(0.3 * dt));
    }
    Vec2 velocity;
};

// Falls toward the origin once per physics tick (semi-implicit Euler).
struct Orbiter : Node2D {
    explicit Orbiter(int i) : Node2D("Orbiter") {
        set_position(Vec2{100.0 + 15.0 * i, 0.0});
        velocity = Vec2{0.0, 60.0 - 4.0 * i};
        set_physics_process(true);
    }
    void _physics_process(double dt) override {
        const Vec2 p = get_position();
        // The lower bound of 1 keeps the division finite when the orbiter comes close to the
        // origin.
        const double r2 = std::max(1.0, static_cast<double>(p.length_squared()));
        const Vec2 accel = p.normalized() * (-4.0e5 / r2);
        // Velocity is updated before position, so the move already uses the new speed. Swapping
        // the two lines changes the path and the stored hash.
        velocity += accel * dt;
        translate(velocity * dt);
    }
    Vec2 velocity;
};

// Walks a square path by coroutine waits.
struct Walker : Node2D {
    Walker() : Node2D("Walker") {}
    Coroutine walk() {
        for (int i = 0; i < 40; ++i) {
            co_await seconds(*this, 0.25);
            // The remainder picks a heading of 0, 90, 180 or 270 degrees, so four steps of 10
            // units close one square and 40 steps make ten of them.
            translate(Vec2::from_angle(static_cast<float>(i % 4 * PI / 2.0)) * 10.0f);
            co_await next_frame(*this);
            rotate(0.1f);
        }
    }
};

// Every step depends on the hash so far, so the order of all_nodes() counts as well as the values.
std::uint64_t hash_tree(const SceneTree& tree) {
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&h](float v) {
        // Mixing in the raw bits makes the comparison exact: a difference in the last bit counts,
        // and even 0.0 and -0.0 differ.
        h ^= std::bit_cast<std::uint32_t>(v);
        h *= 1099511628211ull;
    };
    for (Node* n : tree.all_nodes()) {
        // Nodes that are not Node2D, such as the timer and the tween, are skipped; they show only
        // through what they do to the items.
        if (auto* n2 = dynamic_cast<Node2D*>(n)) {
            mix(n2->get_position().x);
            mix(n2->get_position().y);
            mix(n2->get_rotation());
            mix(n2->get_scale().x);
            mix(n2->get_scale().y);
            const Color c = n2->get_modulate();
            mix(c.r);
            mix(c.a);
        }
    }
    return h;
}

void build_scripted_tree(SceneTree& tree) {
    Node* root = tree.get_root();
    for (int i = 0; i < 12; ++i) {
        root->make_child<Drifter>(i);
    }
    for (int i = 0; i < 6; ++i) {
        root->make_child<Orbiter>(i);
    }
    auto* pulser = root->make_child<Node2D>("Pulser");
    auto* tween = pulser->make_child<Tween>();
    const Trans trans[] = {Trans::Quad, Trans::Cubic, Trans::Back, Trans::Elastic};
    const Ease eases[] = {Ease::In, Ease::Out, Ease::InOut, Ease::OutIn};
    // The lambda is called once here and also copied into the signal. Sharing the counter lets the
    // copy carry on from round 1 and not start at 0 again.
    auto round = std::make_shared<int>(0);
    // The arrays are captured by value because the lambda runs long after this function has
    // returned.
    auto refill = [tween, pulser, round, trans, eases] {
        // The round picks the curves: round 0 scales with Quad and In, round 1 with Cubic and Out,
        // and round 4 is back at Quad.
        const int r = (*round)++;
        tween->interpolate_property(pulser, &Node2D::set_scale, Vec2{1, 1},
                                    Vec2{1.5 + 0.1 * r, 0.5}, 0.7, trans[r % 4], eases[r % 4]);
        tween->interpolate_property(pulser, &CanvasItem::set_modulate, colors::WHITE,
                                    Color{0.2f, 0.4f, 0.6f, 0.3f}, 0.45, trans[(r + 1) % 4],
                                    eases[(r + 2) % 4], 0.1);
        tween->interpolate_property(pulser, &Node2D::set_position, Vec2{0, 0},
                                    Vec2{30.0 * r, -12.5}, 0.9, Trans::Linear, Ease::InOut);
        tween->start();
    };
    refill();
    // Each finished set of tweens starts the next one, so the pulser keeps moving for the whole
    // run.
    tween->tween_all_completed.connect(refill);

    auto* flipper = root->make_child<Timer>();
    flipper->set_wait_time(0.35);
    flipper->timeout.connect([&tree] {
        for (Node* n : tree.all_nodes()) {
            if (auto* d = dynamic_cast<Drifter*>(n)) {
                // Turns the velocity by a quarter and keeps its length: (40, 0) becomes (0, 40).
                d->velocity = Vec2{-d->velocity.y, d->velocity.x};
            }
        }
    });
    flipper->start();

    auto* spinner = root->make_child<Node2D>("Spinner");
    auto* player = spinner->make_child<AnimationPlayer>();
    auto spin = std::make_shared<Animation>(0.8, true);
    spin->add_value_track(".", &Node2D::set_rotation)
        .key(0.0, 0.0f)
        .key(0.4, 2.0f, Trans::Back, Ease::Out)
        .key(0.8, 0.0f);
    // The path leads from the player to its parent, so "." in the track means the Spinner.
    player->set_root_node("..");
    player->add_animation("spin", spin);
    player->play("spin");

    root->make_child<Walker>()->walk();
    tree.create_timer(1.3)->timeout.connect([&tree] { tree.set_paused(true); });
    // Only this timer ends the pause begun at 1.3 s, so it has to keep counting while the tree is
    // paused.
    tree.create_timer(1.8)->timeout.connect([&tree] { tree.set_paused(false); });
}

}  // namespace

TEST(Determinism, ScriptedTreeRunHashesToTheGoldenValue) {
    SceneTree tree;
    build_scripted_tree(tree);
    step_frames(tree, 600);
    // Recompute only for an intended change of the engine's frame semantics. The value holds
    // for g++ without optimisation and for clang at any level; g++ -O2's vectoriser drops a
    // float rounding in Vec2 arithmetic and lands elsewhere.
    EXPECT_EQ(hash_tree(tree), 0x5c74126b9cf4f09aull);
}

TEST(Determinism, TwoRunsAgreeBitForBit) {
    SceneTree first, second;
    build_scripted_tree(first);
    build_scripted_tree(second);
    // 120 frames cover 2 s, which takes in both the pause and the resume. Comparing after each
    // frame names the first one that differs, and alternating the two trees in one process would
    // expose state shared between them.
    for (int i = 0; i < 120; ++i) {
        first.step(1.0 / 60.0);
        second.step(1.0 / 60.0);
        ASSERT_EQ(hash_tree(first), hash_tree(second)) << "frame " << i;
    }
}
