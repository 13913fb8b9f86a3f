// The flight's hot paths: the aimer's per-frame prediction and one flight tick.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/Clock.h"
#include "engine/physics/CollisionShape2D.h"
#include "engine/physics/KinematicBody2D.h"
#include "engine/scene/SceneTree.h"
#include "engine/scene/Templates.h"
#include "game/GameTemplates.h"
#include "game/Massive/BlackHole.h"
#include "game/Massive/Gravity.h"
#include "game/Massive/MassiveCore.h"
#include "game/Player/DefaultPlayer.h"

namespace kv {
namespace {

// Step length in seconds for the predictions and the flight tick alike, so their timings describe
// the same 60 ticks a second.
constexpr double TICK = 1.0 / 60.0;
const Vec2 START{360.0f, 1100.0f};

/// A tree with the craft's body at the start and `n` black holes beside its path.
struct World {
    // Templates are registered first because instantiate_as looks the hole up by name. With n = 5
    // the masses run 60, 70, 80, 90, 100 and the heights 1000, 910, 820, 730, 640, each hole 180
    // px to one side of the craft's x of 360.
    explicit World(int n) {
        register_game_templates();
        auto body = std::make_unique<KinematicBody2D>("Craft");
        body->make_child<CollisionShape2D>("CollsionDetecter", 24.0f);
        body->set_position(START);
        craft = tree.get_root()->add_child(std::move(body));
        for (int i = 0; i < n; ++i) {
            auto hole = Templates::instantiate_as<BlackHole>("Massive/BlackHole");
            hole->set_mass(60.0 + 10.0 * i);
            // Alternating sides of the straight-up path, never on it.
            hole->set_position({i % 2 == 0 ? 180.0f : 540.0f, 1000.0f - 90.0f * i});
            // add_child takes ownership and hands back a plain pointer, so massives refers to
            // nodes that the tree keeps.
            gravity.massives.emplace_back(tree.get_root()->add_child(std::move(hole)));
        }
        // The point budget depends on the number of bodies, so it has to be set again if holes are
        // added later.
        gravity.points_nbr = Gravity::points_for_bodies(n);
    }
    // Declared before craft and gravity, so it is destroyed after them: both refer to nodes the
    // tree owns.
    SceneTree tree;
    KinematicBody2D* craft = nullptr;
    Gravity gravity;
};

/// The layout of the plain C++ prediction loop that `make bench` runs beside this one:
/// bare bodies, no shapes, so, like that loop, nothing can stop the path.
struct FloorLayout {
    // Masses run 100, 150, 200, 250, 300 from left to right. The heights zigzag: i = 0 stands at
    // (100, 300), i = 1 at (220, 500), i = 4 at (580, 300). Changing any of these numbers breaks
    // the comparison with the other loop.
    FloorLayout() {
        register_game_templates();
        auto body = std::make_unique<KinematicBody2D>("Craft");
        body->make_child<CollisionShape2D>("CollsionDetecter", 24.0f);
        body->set_position(START_FLOOR);
        craft = tree.get_root()->add_child(std::move(body));
        for (int i = 0; i < 5; ++i) {
            // This inner body hides the craft's pointer of the same name, which is already empty
            // after the move above.
            auto body = std::make_unique<MassiveCore>("Body");
            body->set_mass(100.0 + 50.0 * i);
            body->set_position({100.0f + 120.0f * i, 300.0f + 200.0f * (i % 2)});
            gravity.massives.emplace_back(tree.get_root()->add_child(std::move(body)));
        }
        gravity.points_nbr = Gravity::points_for_bodies(5);
    }
    static constexpr Vec2 START_FLOOR{360.0f, 1000.0f};
    SceneTree tree;
    KinematicBody2D* craft = nullptr;
    Gravity gravity;
};

// The layout is built once, outside the timed loop, and every iteration predicts from the same
// start and velocity. Negative y is up the screen, so the craft heads up and slightly right.
void BM_PredictPathFloorLayout(benchmark::State& state) {
    FloorLayout world;
    const Vec2 v0{0.3f, -1.2f};
    std::size_t points = 0;
    for (auto _ : state) {
        std::vector<Vec2> path =
            world.gravity.predict_path(FloorLayout::START_FLOOR, v0, TICK, *world.craft);
        // Kept for the counter, so a change in time can be told apart from a change in path
        // length.
        points = path.size();
        benchmark::DoNotOptimize(path.data());
    }
    state.counters["points"] = static_cast<double>(points);
}
BENCHMARK(BM_PredictPathFloorLayout)->Unit(benchmark::kMicrosecond);

// The argument is the number of holes: 0 gives the cost of a path with no bodies, 5 adds their
// pull. The points counter is the length of the returned path and budget is the points_nbr it was
// given.
void BM_PredictPath(benchmark::State& state) {
    World world(static_cast<int>(state.range(0)));
    const Vec2 v0{0.0f, -0.9f};
    std::size_t points = 0;
    for (auto _ : state) {
        std::vector<Vec2> path = world.gravity.predict_path(START, v0, TICK, *world.craft);
        points = path.size();
        benchmark::DoNotOptimize(path.data());
    }
    state.counters["points"] = static_cast<double>(points);
    state.counters["budget"] = static_cast<double>(world.gravity.points_nbr);
}
BENCHMARK(BM_PredictPath)->Arg(0)->Arg(5)->Unit(benchmark::kMicrosecond);

/// The field a flight reads every tick among 10 bodies: kept between ticks (Field, as
/// the craft does) against laid out anew on each call (calculate_gravity).
void BM_FieldPerStep(benchmark::State& state) {
    World world(10);
    // Lives outside the loop, since a Field made anew in each iteration would have nothing to
    // keep. Bodies and position stay the same throughout, so the kept case measures calls where
    // nothing has moved.
    Gravity::Field field;
    const bool kept = state.range(0) != 0;
    for (auto _ : state) {
        const Vec2 f = kept ? field.at(world.gravity.massives, START)
                            : Gravity::calculate_gravity(world.gravity.massives, START);
        benchmark::DoNotOptimize(f);
    }
    state.SetLabel(kept ? "kept Field" : "laid out every call");
}
BENCHMARK(BM_FieldPerStep)->Arg(1)->Arg(0)->Unit(benchmark::kNanosecond);

// Ten holes stand in two columns, 240 px either side of the craft, from y = 1050 up to y = 150.
// The clock is never advanced, so it still reads the lift-off time in every iteration.
void BM_FlightTick(benchmark::State& state) {
    FakeClock clock;
    register_game_templates();
    SceneTree tree;
    for (int i = 0; i < 10; ++i) {
        auto hole = Templates::instantiate_as<BlackHole>("Massive/BlackHole");
        hole->set_mass(50.0 + 5.0 * i);
        hole->set_position({i % 2 == 0 ? 120.0f : 600.0f, 1050.0f - 100.0f * i});
        tree.get_root()->add_child(std::move(hole));
    }
    auto made = Templates::instantiate_as<DefaultPlayer>("Player/Default");
    made->set_position(START);
    DefaultPlayer* craft = tree.get_root()->add_child(std::move(made));
    // The flight state is set by hand in place of a launch, once the craft is in the tree.
    craft->active = true;
    craft->lift_off_time = clock.ticks_msec();
    for (auto _ : state) {
        // Position and velocity are put back before each tick; otherwise the craft would fly on
        // and later iterations would time a different place in the field.
        craft->set_global_position(START);
        craft->velocity = {0.0f, -0.9f};
        // Called directly instead of stepping the tree, so the other nodes' work stays out of the
        // timing.
        craft->_physics_process(TICK);
        benchmark::DoNotOptimize(craft->velocity);
    }
    state.counters["bodies"] = static_cast<double>(craft->massives.size());
}
BENCHMARK(BM_FlightTick)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kv
