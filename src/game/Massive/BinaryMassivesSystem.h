#pragma once

#include <string>

#include "engine/scene/Node2D.h"
#include "engine/scene/NodeId.h"
#include "game/Documents/RecordedBody.h"
#include "game/Massive/Freezable.h"

namespace kv {

class MassiveCore;
class Path2D;
class PathFollow2D;

/// Revolving directions as seen on screen; 0 is unset and reads as clockwise.
enum REVOLVING_DIRECTION : int { Clock_Wise = -1, Counter_Clock_Wise = 1 };

/// A centre body and one orbiter on an ellipse around the system's origin.
/// Children by order: the centre (a MassiveCore, stays put), the orbiter (any
/// Node2D). At start the orbiter's distance from the origin becomes the x
/// semi-axis `a`; `b` (≤ 0: equal to a) is the y semi-axis. Every physics tick
/// the orbiter advances along the sampled ellipse at the vis-viva speed of the
/// centre's |mass| times `velocity_multiplier`. Distances in design units in
/// the system's frame (its rotation turns the orbit). Tagged "moving_massives".
class BinaryMassivesSystem : public Node2D, public Freezable, public RecordedBody {
  public:
    explicit BinaryMassivesSystem(std::string name = "BinaryMassivesSystem");

    /// The orbit of its one orbiter.
    void apply_record(const ItemRecord& item) override;

    // --- settings -----------------------------------------------------------
    double velocity_multiplier = 10.0;
    double b = 0.0;
    int revolving_direction = 0;

    // --- fields -------------------------------------------------------------
    double a = 0.0;
    NodeRef<Path2D> orbit;
    NodeRef<PathFollow2D> path_follower;
    NodeRef<MassiveCore> stationary_obj;
    NodeRef<Node2D> orbiting_obj;

    /// Advances `path_follower_node` by direction × speed(mass, r, a) × delta × factor.
    void move_massive_along_path(double mass, double r, double a, double delta,
                                 PathFollow2D* path_follower_node);
    /// Divides the speed factor by 25.
    void freez() override;
    /// Multiplies the speed factor by 25.
    void unfreez() override;

    void _ready() override;
    void _physics_process(double delta) override;
    /// Debug builds: F3 stops the motion, F4 restarts it.
    void _unhandled_input(InputEvent& event) override;
};

}  // namespace kv
