#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "engine/core/PortableMath.h"
#include "engine/core/Transform2D.h"
#include "engine/core/Vec2.h"
#include "engine/scene/NodeId.h"

namespace kv {

class MassiveCore;
class Node;
class KinematicBody2D;

/// The game's law of gravity, written down once. The field of a body falls with
/// distance^2.1 (not Newton's square) and the velocity rule carries a factor
/// 0.5; both shape every trajectory and every recorded solution.
///
/// Units: positions in design units (y down); a velocity v moves the craft by
/// v × FUTURE_COEF units per second of simulated time. A positive mass attracts,
/// a negative one repels with the same strength. The flight (DefaultPlayer) and
/// the drawn path (Aimer) both step through `step`, so they agree tick for tick
/// while the bodies stand still.
class Gravity {
  public:
    static constexpr double G = 2000.0;
    static constexpr std::int64_t FUTURE_COEF = 500;

    /// A body reduced to what the field needs: its mass and global position.
    struct MassPoint {
        double mass = 0.0;
        Vec2 position;
    };

    /// Result of one simulation step: the updated velocity and the move it makes.
    struct Step {
        Vec2 velocity;
        Vec2 displacement;
    };

    /// Up to eight bodies, lane by lane, as the field sums them: position and G × mass.
    /// Unused lanes have no mass.
    struct BodyLanes {
        portable::Lanes x{};
        portable::Lanes y{};
        portable::Lanes gm{};
        std::size_t count = 0;
    };

    /// The field of a list of bodies, step after step: the list is laid out once and
    /// each step only reads the bodies' masses and positions again (they move), in
    /// place. A new list, or a body freed, lays it out anew.
    class Field {
      public:
        /// Sum of the fields of the live bodies in `massives` at `point`; the same
        /// bits as Gravity::calculate_gravity.
        Vec2 at(const std::vector<NodeRef<MassiveCore>>& massives, Vec2 point);

      private:
        bool refresh(const std::vector<NodeRef<MassiveCore>>& massives);

        std::vector<NodeId> ids_;
        // What the ids resolved to when laid out: a body is found again by its id
        // alone, without a type check on every step.
        std::vector<const Node*> nodes_;
        std::vector<const MassiveCore*> bodies_;
        std::vector<BodyLanes> lanes_;
        /// The layout stands for `ids_` (not so while a body of the list is freed).
        bool kept_ = false;
    };

    /// Would the craft's shape, placed at `from`, touch a solid body if moved by `motion`?
    using TestMove = std::function<bool(const Transform2D& from, Vec2 motion)>;

    /// (d²)^(−1.55), the field's distance power (d^−2.1 ÷ d), for a squared distance d2 > 0;
    /// the same bits on every processor.
    static double distance_power(double d2);
    /// Field of one body of `mass` at offset `distance_vect` (point minus body).
    /// Points away from an attracting body; zero at distance 0.
    static Vec2 compute_gravity(double mass, Vec2 distance_vect);
    /// Sum of the fields of the live bodies in `massives` at `point` (freed ones are
    /// skipped). A caller that asks every step keeps a Field instead.
    static Vec2 calculate_gravity(const std::vector<NodeRef<MassiveCore>>& massives, Vec2 point);
    /// Same, over bodies already reduced to mass points.
    static Vec2 calculate_gravity(std::span<const MassPoint> bodies, Vec2 point);
    /// new velocity = velocity − 0.5 × field × delta_t.
    static Vec2 calculate_velocity(Vec2 initial_velocity, Vec2 gravity, double delta_t);
    /// Displacement of a step with the (already updated) velocity: v × delta_t × FUTURE_COEF.
    static Vec2 displacement(Vec2 velocity, double delta_t);
    /// One step: update the velocity by the field, then the move it makes.
    static Step step(Vec2 velocity, Vec2 gravity, double delta_t);
    /// Heading of a picture drawn nose-up: angle of the velocity + π/2.
    static double get_angle_from_velocity(Vec2 velocity);
    /// The point budget of a prediction in a level with `massive_count` bodies.
    static std::int64_t points_for_bodies(std::int64_t massive_count);
    /// Snapshot of the live bodies' masses and global positions.
    static std::vector<MassPoint> mass_points(const std::vector<NodeRef<MassiveCore>>& massives);

    /// Predicted path from `global_position` with launch velocity `initial_velocity`,
    /// as offsets from the start, at most `points_nbr` points, ending before the
    /// first step whose test-move meets a body.
    std::vector<Vec2> predict_path(Vec2 global_position, Vec2 initial_velocity, double delta_t,
                                   const TestMove& test_move) const;
    /// Same, test-moving the craft's own collision shape.
    std::vector<Vec2> predict_path(Vec2 global_position, Vec2 initial_velocity, double delta_t,
                                   const KinematicBody2D& player) const;

    std::vector<NodeRef<MassiveCore>> massives;
    std::int64_t points_nbr = 30;
};

}  // namespace kv
