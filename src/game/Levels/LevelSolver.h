#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Vec2.h"
#include "game/Levels/Level.h"

namespace kv {

/// One launch: the drag (pointer relative to the craft) released after
/// `wait_ticks` physics ticks of the level's life.
struct Launch {
    Vec2 drag;
    std::int64_t wait_ticks = 0;
};

/// How one launch ended, as far as a search cares.
struct LaunchOutcome {
    bool evaluated = false;
    bool win = false;
    std::int64_t stars = 0;
    double used_force = 0.0;
    /// The closest the craft came to a target's surface (0 on a win).
    double miss = 0.0;
    /// The craft went outside the design canvas (720 × 1280) on the way.
    bool left_view = false;
    /// Star gate entries it went into.
    std::int64_t gates_entered = 0;
};

/// What launches a level allows: the drag limit, the shortest shaped drag that
/// launches, and (0 when nothing moves) the ticks of its slowest motion.
struct LaunchSpace {
    double limit = 500.0;
    double min_force = 56.0;
    std::int64_t period = 0;
};

struct SolveOptions {
    /// A win counts as a solution only with at least this many stars.
    std::int64_t min_stars = 1;
    /// Worker processes; 1 searches in this process.
    int threads = 1;
    /// Wall-clock cap on the search; 0 means none.
    double seconds = 0.0;
    /// The coarse grid: drag directions, launch forces and (when something
    /// moves) release ticks; 0 keeps the default for the level's kind.
    int angles = 0;
    int forces = 0;
    int waits = 0;
    /// Rounds of refinement while three stars are missing; below 0 the default.
    int refine_rounds = -1;
    /// How many of the best wins are tested for robustness; 0 keeps the default.
    int robust_candidates = 0;
};

struct SolveResult {
    /// A win with at least SolveOptions::min_stars stars was found.
    bool solved = false;
    std::int64_t stars = 0;
    Launch launch;
    double used_force = 0.0;
    /// Shares of the fixed uniform sample of launches that win / win with three stars.
    double win_share = 0.0;
    double three_star_share = 0.0;
    std::int64_t evaluated = 0;
    /// False when the time cap cut the search short.
    bool complete = true;
};

/// Searches a level's launches for a win with the most stars by flying each
/// one through the real flight code (FlightRunner: the game's builder, aimer
/// and physics step). The drag runs over every direction and over the launch
/// force from the smallest that launches up to the level's drag limit; levels
/// whose bodies move (orbiting systems, spinning type-2 exits) also search the
/// tick of release over about one period of their slowest motion.
///
/// Coarse to fine: a fixed uniform grid first (it is also the sample the
/// shares are measured on), then rounds of finer grids around the best
/// launches so far, then the most robust of the best wins (the one whose
/// near neighbours win as well, so a hint is a line a player can follow).
///
/// Every flight is a pure function of its launch, and worker processes each
/// take a fixed share of every batch, so the answer is the same for any
/// number of workers.
class LevelSolver {
  public:
    LevelSolver(Level::Factory level, std::string craft = "Default");

    SolveResult solve(const SolveOptions& options);
    /// Flies `launches` (in up to `threads` processes) and returns their
    /// outcomes in the same order; launches past `deadline_ms` (steady-clock
    /// milliseconds, 0 for none) stay unevaluated.
    std::vector<LaunchOutcome> evaluate(const std::vector<Launch>& launches, int threads,
                                        std::int64_t deadline_ms) const;
    /// One flight.
    LaunchOutcome fly(const Launch& launch) const;
    /// The level's launch space; nullopt when the level or its aimer cannot be made.
    std::optional<LaunchSpace> launch_space() const;

    /// The launch toward `angle` (radians, of the drag) with shaped drag length
    /// `force` under drag limit `limit`, released after `wait` ticks; drags on the
    /// search's 1/16-unit grid.
    static Launch launch_at(double angle, double force, std::int64_t wait, double limit);
    /// The raw drag length whose shaped length (the aimer's softening below
    /// half the limit) is `shaped`, for a drag limit `limit`.
    static double drag_for_shaped_length(double shaped, double limit);
    /// The slowest motion of a level: ticks of one orbit of its slowest
    /// orbiter or one turn of its slowest spinning exit; 0 when nothing moves.
    static std::int64_t motion_period_ticks(Level& level);

  private:
    Level::Factory level_;
    std::string craft_;
};

}  // namespace kv
