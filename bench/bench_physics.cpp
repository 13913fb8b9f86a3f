#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/physics/CollisionShape2D.h"
#include "engine/physics/KinematicBody2D.h"
#include "engine/scene/SceneTree.h"

namespace {

// One spacecraft-sized circle swept through a ring of ten planet-sized bodies,
// the shape of a flight tick: mostly free moves, now and then a contact.
void BM_MoveAndCollideAmongTen(benchmark::State& state) {
    kv::SceneTree tree;
    kv::Node* root = tree.get_root();
    for (int i = 0; i < 10; ++i) {
        auto* body = root->make_child<kv::KinematicBody2D>("Planet");
        const float phi = static_cast<float>(i) * 0.628f;
        body->set_position(kv::Vec2{360.0f, 640.0f} + kv::Vec2::from_angle(phi) * 300.0f);
        body->make_child<kv::CollisionShape2D>("CollisionShape2D", 40.0f);
    }
    auto* ship = root->make_child<kv::KinematicBody2D>("Ship");
    ship->make_child<kv::CollisionShape2D>("CollisionShape2D", 12.0f);

    int step = 0;
    for (auto _ : state) {
        ship->set_position({360.0f, 640.0f});
        const kv::Vec2 dir = kv::Vec2::from_angle(static_cast<float>(step++ % 64) * 0.098f);
        benchmark::DoNotOptimize(ship->move_and_collide(dir * 400.0f));
    }
}
BENCHMARK(BM_MoveAndCollideAmongTen);

}  // namespace
