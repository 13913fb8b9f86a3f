/*
 * Times one step of a scene tree holding a fixed mix of moving nodes, falling nodes, tweens and
 * timers. The tree is filled once before the timed loop, and each iteration then advances it by
 * 1/60 s. Nothing is reset between iterations, so positions, tween progress and timers carry on
 * from the step before.
 */
#include <benchmark/benchmark.h>

#include "engine/scene/Node2D.h"
#include "engine/scene/SceneTree.h"
#include "engine/scene/Timer.h"
#include "engine/scene/Tween.h"

using namespace kv;

namespace {

// Turning processing on in the constructor is what gets _process called. A speed of 3 moves the
// node 0.05 px right and up per step; a speed of 0 still rotates it.
struct Mover : Node2D {
    explicit Mover(float speed) : Node2D("Mover"), speed_(speed) { set_process(true); }
    void _process(double dt) override {
        translate(Vec2{speed_, -speed_} * dt);
        rotate(static_cast<float>(dt));
    }
    float speed_;
};

struct Faller : Node2D {
    Faller() : Node2D("Faller") { set_physics_process(true); }
    void _physics_process(double dt) override {
        // Velocity changes before the move, so the first step already falls: 98 / 60 is about 1.63
        // px/s, or 0.027 px.
        velocity += Vec2{0.0f, 98.0f} * dt;
        translate(velocity * dt);
    }
    Vec2 velocity;
};

// 200 nodes with the root: 140 processing movers under 20 group parents, 24 physics
// fallers, 5 moving hosts with a looping tween each, and 5 repeating timers.
void build(SceneTree& tree) {
    // The total is 20 groups + 140 movers + 24 fallers + 5 hosts + 5 tweens + 5 timers + the root
    // = 200; keep it in step with the benchmark's name.
    Node* root = tree.get_root();
    for (int g = 0; g < 20; ++g) {
        auto* parent = root->make_child<Node2D>("Group");
        for (int i = 0; i < 7; ++i) {
            parent->make_child<Mover>(static_cast<float>(i + g));
        }
        parent->add_to_group("movers");
    }
    for (int i = 0; i < 24; ++i) {
        root->make_child<Faller>();
    }
    for (int i = 0; i < 5; ++i) {
        auto* host = root->make_child<Mover>(1.0f);
        auto* tween = host->make_child<Tween>();
        // Captures the pointers by value because the signal keeps this lambda after build has
        // returned.
        auto restart = [tween, host] {
            tween->interpolate_property(host, &Node2D::set_scale, Vec2{1, 1}, Vec2{2, 2}, 0.5,
                                        Trans::Elastic, Ease::OutIn);
            tween->interpolate_property(host, &CanvasItem::set_modulate, colors::WHITE,
                                        colors::TRANSPARENT, 0.5, Trans::Cubic, Ease::In);
            tween->start();
        };
        restart();
        // Starting again on completion makes the loop: both tweens last 0.5 s, about 30 steps.
        tween->tween_all_completed.connect(restart);
        auto* timer = root->make_child<Timer>();
        timer->set_wait_time(0.1 * (i + 1));
        timer->start();
    }
}

void BM_SceneTreeStep200Nodes(benchmark::State& state) {
    SceneTree tree;
    build(tree);
    for (auto _ : state) {
        tree.step(1.0 / 60.0);
    }
    state.counters["nodes"] = static_cast<double>(tree.all_nodes().size());
}
BENCHMARK(BM_SceneTreeStep200Nodes);

}  // namespace
