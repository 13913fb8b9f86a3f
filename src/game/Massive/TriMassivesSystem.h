#pragma once

#include <string>

#include "engine/scene/Node2D.h"
#include "engine/scene/NodeId.h"
#include "game/Documents/RecordedBody.h"
#include "game/Massive/BinaryMassivesSystem.h"
#include "game/Massive/Freezable.h"

namespace kv {

/// A centre body and two orbiters, each on its own ellipse around the
/// system's origin. Children by order: the centre (a MassiveCore), orbiter 1,
/// orbiter 2. Each orbiter's distance from the origin at start is its x
/// semi-axis (`a1`, `a2`); `b1`, `b2` (≤ 0: equal to that a) are the y
/// semi-axes. Only the centre's |mass| drives them (vis-viva, scaled by each
/// orbiter's factor); the orbiters do not act on each other. Units and frame
/// as BinaryMassivesSystem. Tagged "moving_massives".
class TriMassivesSystem : public Node2D, public Freezable, public RecordedBody {
  public:
    explicit TriMassivesSystem(std::string name = "TriMassivesSystem");

    /// The orbits of its two orbiters.
    void apply_record(const ItemRecord& item) override;

    // --- settings -----------------------------------------------------------
    double velocity_multiplier1 = 1.0;
    double velocity_multiplier2 = 1.0;
    double b1 = 0.0;
    double b2 = 0.0;
    int revolving_direction1 = 0;
    int revolving_direction2 = 0;

    // --- fields -------------------------------------------------------------
    double a1 = 0.0;
    double a2 = 0.0;
    NodeRef<Path2D> orbit1;
    NodeRef<Path2D> orbit2;
    NodeRef<PathFollow2D> path_follower1;
    NodeRef<PathFollow2D> path_follower2;
    NodeRef<MassiveCore> stationary_obj;
    NodeRef<Node2D> orbiting_obj1;
    NodeRef<Node2D> orbiting_obj2;

    /// Advances the follower by direction × speed(mass, r, a) × delta × factor.
    void move_massive_along_path(double mass, double r, double a, double delta,
                                 PathFollow2D* path_follower_node, double velocity_multiplier,
                                 int revolving_direction);
    /// Divides both speed factors by 25.
    void freez() override;
    /// Multiplies both speed factors by 25.
    void unfreez() override;

    void _ready() override;
    void _physics_process(double delta) override;

  private:
    void step_orbiter(MassiveCore& centre, const NodeRef<Node2D>& orbiter,
                      const NodeRef<PathFollow2D>& follower, double a, double delta,
                      double velocity_multiplier, int revolving_direction);
};

}  // namespace kv
