/*
 * Finds the best launch of a level by flying candidates through `FlightRunner`. `solve` asks
 * `launch_space` what the level allows, flies a coarse grid, refines around promising launches
 * until three stars are found or the rounds or time run out, then picks among the best wins the
 * one whose neighbours hold up best. `Search` sits between `solve` and `evaluate`: it clamps
 * points, drops repeated launches and keeps the records that later stages rank by index.
 * `evaluate` spreads flights over forked processes, and `fly` reseeds the shared random generator
 * before each one, so results do not depend on how the work was split.
 */
#include "game/Levels/LevelSolver.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <numbers>
#include <tuple>

#include "engine/core/PortableMath.h"
#include "engine/core/Random.h"
#include "game/Levels/FlightRunner.h"
#include "game/Massive/BinaryMassivesSystem.h"
#include "game/Massive/Gravity.h"
#include "game/Massive/MassiveCore.h"
#include "game/Massive/TriMassivesSystem.h"
#include "game/Player/Aimer.h"
#include "game/StarGate/StarGateExit2.h"

namespace kv {

namespace {

constexpr double TWO_PI = 2.0 * std::numbers::pi;
/// Drags are kept on a 1/16-unit grid: exact in a float and short in a file.
constexpr double DRAG_GRID = 16.0;
/// Every flight starts the shared generator alike, so no flight depends on another.
constexpr std::uint64_t FLIGHT_SEED = 0x6b76736f6c7665ULL;

// The coarse grid (also the sample the shares are measured on).
constexpr int STILL_ANGLES = 48;
constexpr int STILL_FORCES = 8;
// With these defaults a still level flies 48 × 8 = 384 launches and a moving one 28 × 6 × 5 = 840.
// Options above 0 replace them.
constexpr int MOVING_ANGLES = 28;
constexpr int MOVING_FORCES = 6;
constexpr int MOVING_WAITS = 5;
/// The longest wait searched: 10 s of the level's life.
constexpr std::int64_t MAX_SEARCHED_WAIT = 600;

// Refinement around the best launches.
constexpr int REFINE_ROUNDS = 3;
// Up to half of the seeds are wins; gentle near misses fill the rest.
constexpr int REFINE_SEEDS = 6;
// Two points on each side make 5 × 5 = 25 per seed, or 75 with the three waits of a moving level.
constexpr int REFINE_REACH = 2;  ///< grid points on each side of a seed
constexpr int ROBUST_CANDIDATES = 6;

// Steady time, so a change of the wall clock cannot shift the deadline.
std::int64_t now_ms() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

/// A launch in the search's own coordinates: drag direction, shaped drag length, wait.
struct Point {
    double angle = 0.0;
    // The length after the aimer's softening, not the raw drag; `launch_at` converts it.
    double force = 0.0;
    std::int64_t wait = 0;
};

/// What the search knows of the level's launches.
struct Space {
    double limit = 500.0;
    double min_force = 56.0;
    // 0 means that nothing moves and waiting is not searched.
    std::int64_t max_wait = 0;
    double angle_step = 0.0;
    double force_step = 0.0;
    std::int64_t wait_step = 1;
};

Launch to_launch(const Point& p, const Space& space) {
    return LevelSolver::launch_at(p.angle, p.force, p.wait, space.limit);
}

/// Keeps a point inside the searched space: angles wrap, forces and waits clamp.
Point clamp(Point p, const Space& space) {
    p.angle = std::fmod(p.angle, TWO_PI);
    // `fmod` keeps the sign of its input: -0.1 stays -0.1 and becomes about 6.18 here. `near`
    // relies on angles within one turn.
    if (p.angle < 0.0) {
        p.angle += TWO_PI;
    }
    // `std::clamp` needs its lower bound not above the upper one; `launch_space` ensures it by
    // capping `min_force` at the limit.
    p.force = std::clamp(p.force, space.min_force, space.limit);
    p.wait = std::clamp<std::int64_t>(p.wait, 0, space.max_wait);
    return p;
}

using LaunchKey = std::tuple<float, float, std::int64_t>;

// Built from the rounded drag, so two points that fall on the same 1/16-unit position and wait
// share one flight.
LaunchKey key_of(const Launch& l) {
    return {l.drag.x, l.drag.y, l.wait_ticks};
}

/// Everything flown so far, in the order it was asked for.
struct Record {
    Point point;
    Launch launch;
    LaunchOutcome outcome;
};

// Memory of the search: each distinct launch gets one record, and its index stays valid as more
// are added. References into the records do not survive a call of `fly`, which can reallocate
// them. The solver and the options are held by reference and must outlive the object.
class Search {
  public:
    Search(const LevelSolver& solver, const SolveOptions& options, Space space)
        : solver_(solver), options_(options), space_(space) {
        // 0 stands for no time limit; 2.5 seconds gives a deadline 2500 ms from construction.
        deadline_ = options.seconds > 0.0
                        ? now_ms() + static_cast<std::int64_t>(options.seconds * 1000.0)
                        : 0;
    }

    /// Flies the points not flown before; returns the indices of all of them in `records_`.
    std::vector<std::size_t> fly(const std::vector<Point>& points) {
        std::vector<std::size_t> indices;
        std::vector<Launch> fresh;
        std::vector<std::size_t> fresh_at;
        for (const Point& raw : points) {
            const Point p = clamp(raw, space_);
            const Launch launch = to_launch(p, space_);
            // The size is read before the record is appended, so it is the new record's index. If
            // the key is known, `emplace` changes nothing and `it` points to the earlier index.
            const auto [it, inserted] = known_.emplace(key_of(launch), records_.size());
            if (inserted) {
                fresh_at.push_back(records_.size());
                records_.push_back({p, launch, {}});
                fresh.push_back(launch);
            }
            indices.push_back(it->second);
        }
        // Outcomes come back in the order of `fresh`; `fresh_at` leads each to its record.
        const std::vector<LaunchOutcome> outcomes =
            solver_.evaluate(fresh, options_.threads, deadline_);
        for (std::size_t i = 0; i < outcomes.size(); ++i) {
            records_[fresh_at[i]].outcome = outcomes[i];
            // Cut off by the deadline. The record stays, and `spread_best` and the shares pass
            // over it.
            if (!outcomes[i].evaluated) {
                complete_ = false;
            }
        }
        // One index per requested point, in order and with repeats, which the ring scoring in
        // `solve` counts on.
        return indices;
    }

    const std::vector<Record>& records() const { return records_; }
    bool complete() const { return complete_; }
    bool out_of_time() const { return deadline_ != 0 && now_ms() >= deadline_; }

  private:
    const LevelSolver& solver_;
    const SolveOptions& options_;
    Space space_;
    std::int64_t deadline_ = 0;
    std::vector<Record> records_;
    std::map<LaunchKey, std::size_t> known_;
    bool complete_ = true;
};

/// Better launches first: more stars, then (below three stars) less force,
/// and for losses the nearer miss. Ties keep the order of asking.
bool better(const Record& a, const Record& b) {
    const LaunchOutcome& x = a.outcome;
    const LaunchOutcome& y = b.outcome;
    if (x.win != y.win) {
        return x.win;
    }
    if (x.win) {
        if (x.stars != y.stars) {
            return x.stars > y.stars;
        }
        // Two three-star wins compare as equal whatever their force, so the stable sort leaves
        // them in the order flown.
        return x.stars < 3 && x.used_force < y.used_force;
    }
    return x.miss < y.miss;
}

bool near(const Point& a, const Point& b, double angle_reach, double force_reach,
          std::int64_t wait_reach) {
    double da = std::fabs(a.angle - b.angle);
    // Takes the shorter way round the circle: 0.1 and 6.2 differ by 6.1 directly but by about 0.18
    // across zero.
    da = std::min(da, TWO_PI - da);
    return da <= angle_reach && std::fabs(a.force - b.force) <= force_reach &&
           std::llabs(a.wait - b.wait) <= wait_reach;
}

/// The best `count` records that pass `keep` by `order`, no two within one step of
/// each other nor of one in `taken`.
template <class Keep, class Order>
std::vector<std::size_t> spread_best(const std::vector<Record>& records, std::size_t count,
                                     double angle_step, double force_step, std::int64_t wait_step,
                                     Keep keep, Order order,
                                     const std::vector<std::size_t>& taken = {}) {
    std::vector<std::size_t> sorted;
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (records[i].outcome.evaluated && keep(records[i])) {
            sorted.push_back(i);
        }
    }
    // Has to be stable: `order` may call many records equal, and the order of asking then decides,
    // which keeps the result repeatable.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [&](std::size_t a, std::size_t b) { return order(records[a], records[b]); });
    std::vector<std::size_t> chosen;
    // Greedy pass from best to worst: a record is dropped if it lies close to one already picked,
    // so the picks cover separate regions instead of crowding round one optimum.
    for (std::size_t i : sorted) {
        auto close = [&](std::size_t c) {
            return near(records[i].point, records[c].point, angle_step, force_step, wait_step);
        };
        if (std::none_of(chosen.begin(), chosen.end(), close) &&
            std::none_of(taken.begin(), taken.end(), close)) {
            chosen.push_back(i);
        }
        // Tested after a pick, so `count` has to be at least 1.
        if (chosen.size() == count) {
            break;
        }
    }
    return chosen;
}

// Gives 0 when nothing has won, which `solve` takes as no solution.
std::int64_t best_stars(const std::vector<Record>& records) {
    std::int64_t stars = 0;
    for (const Record& r : records) {
        if (r.outcome.win) {
            stars = std::max(stars, r.outcome.stars);
        }
    }
    return stars;
}

/// A grid of points around `centre`, `reach` steps on each side of every searched axis.
void add_neighbourhood(std::vector<Point>& out, const Point& centre, double angle_step,
                       double force_step, std::int64_t wait_step, int reach, bool moving) {
    // Waits reach one step to each side whatever `reach` is, which holds a moving level to three
    // times the flights of a still one.
    const int wait_reach = moving ? 1 : 0;
    for (int w = -wait_reach; w <= wait_reach; ++w) {
        for (int i = -reach; i <= reach; ++i) {
            for (int j = -reach; j <= reach; ++j) {
                // Points may fall outside the space, since `Search::fly` clamps them. The centre
                // is among them but is already known, so it costs no second flight.
                out.push_back({centre.angle + i * angle_step, centre.force + j * force_step,
                               centre.wait + w * wait_step});
            }
        }
    }
}

}  // namespace

LevelSolver::LevelSolver(Level::Factory level, std::string craft)
    : level_(std::move(level)), craft_(std::move(craft)) {}

Launch LevelSolver::launch_at(double angle, double force, std::int64_t wait, double limit) {
    // `force` is the shaped length, so it is first turned back into the raw drag that the player
    // would make.
    const double r = drag_for_shaped_length(force, limit);
    // Our own sine and cosine: the C library's differ in their last bits between
    // processors, and a generated level's hint must not.
    double sin = 0.0;
    double cos = 0.0;
    portable::sincos(angle, sin, cos);
    // Rounds to the drag grid: 100.04 × 16 = 1600.64 becomes 1601, and so 100.0625.
    const double x = std::round(cos * r * DRAG_GRID) / DRAG_GRID;
    const double y = std::round(sin * r * DRAG_GRID) / DRAG_GRID;
    return {{static_cast<float>(x), static_cast<float>(y)}, wait};
}

std::optional<LaunchSpace> LevelSolver::launch_space() const {
    FlightRunner runner(level_);
    std::string error;
    // A level that fails to start or has no aimer cannot be launched from; the error text is
    // dropped and the caller sees just nullopt.
    if (!runner.start(craft_, error) || !runner.level() || !runner.level()->aimer) {
        return std::nullopt;
    }
    const Aimer* aimer = runner.level()->aimer.get();
    LaunchSpace space;
    space.limit = runner.level()->max_stretching_distance;
    // Just beyond the grab radius: a shorter shaped drag springs back.
    space.min_force = std::min(aimer->player_radius + 1.0, space.limit);
    space.period = motion_period_ticks(*runner.level());
    return space;
}

// Inverse of the aimer's softening: gives the raw drag whose shaped length is `shaped`. Lengths
// from the limit up give the limit, those above half of it pass unchanged, and the rest are found
// by bisection.
double LevelSolver::drag_for_shaped_length(double shaped, double limit) {
    if (shaped >= limit) {
        return limit;
    }
    if (shaped > limit / 2.0) {
        return shaped;
    }
    // The softening rises steadily from 1 at 0 to half the limit: bisect it.
    double lo = 0.0;
    double hi = limit / 2.0;
    // Sixty halvings shrink an interval of 250 units to about 2e-16, below what a double can
    // resolve for usual drags.
    for (int i = 0; i < 60; ++i) {
        const double mid = (lo + hi) / 2.0;
        if (Aimer::almostIdentity(mid, limit / 2.0, 1.0) < shaped) {
            lo = mid;
        } else {
            hi = mid;
        }
    }
    // The upper end keeps the invariant that its shaped length is not below the one asked for.
    return hi;
}

// Length in ticks of the slowest cycle in the level, or 0 when nothing moves. Taking the slowest
// lets each faster mover finish at least one turn within the searched waits. The level has to be
// in a scene tree, as movers are found through its groups.
std::int64_t LevelSolver::motion_period_ticks(Level& level) {
    SceneTree* tree = level.get_tree();
    if (!tree) {
        return 0;
    }
    double slowest = 0.0;
    // One orbit: the ellipse's perimeter at the vis-viva speed of a circular orbit of radius a.
    auto orbit_ticks = [](double a, double b, double centre_mass, double factor) {
        // No orbit, no central mass or no speed counts as standing still; returning here also
        // avoids dividing by zero below.
        if (a <= 0.0 || centre_mass == 0.0 || factor == 0.0) {
            return 0.0;
        }
        // Without a second semi-axis the orbit is taken as a circle.
        if (b <= 0.0) {
            b = a;
        }
        // Ramanujan's approximation of an ellipse's perimeter. For a circle `h` is 0 and it
        // reduces to 2πa: 628.3 for a radius of 100.
        const double h = (a - b) * (a - b) / ((a + b) * (a + b));
        const double perimeter =
            std::numbers::pi * (a + b) * (1.0 + 3.0 * h / (10.0 + std::sqrt(4.0 - 3.0 * h)));
        // The signs of mass and factor drop out, since direction does not change the length of a
        // lap.
        const double speed = std::sqrt(Gravity::G * std::fabs(centre_mass) / a) * std::fabs(factor);
        // Seconds to ticks at 60 per second: 628.3 units at a speed of 157.1 take 4 s, or 240
        // ticks.
        return perimeter / speed * 60.0;
    };
    for (Node* n : tree->get_nodes_in_group("moving_massives")) {
        if (auto* binary = dynamic_cast<BinaryMassivesSystem*>(n)) {
            const MassiveCore* centre = binary->stationary_obj.get();
            if (centre && binary->orbiting_obj) {
                slowest = std::max(slowest, orbit_ticks(binary->a, binary->b, centre->get_mass(),
                                                        binary->velocity_multiplier));
            }
        } else if (auto* triple = dynamic_cast<TriMassivesSystem*>(n)) {
            const MassiveCore* centre = triple->stationary_obj.get();
            if (centre && triple->orbiting_obj1) {
                slowest = std::max(slowest, orbit_ticks(triple->a1, triple->b1, centre->get_mass(),
                                                        triple->velocity_multiplier1));
            }
            // The second body has its own ellipse and speed, so it can be the slower of the two.
            if (centre && triple->orbiting_obj2) {
                slowest = std::max(slowest, orbit_ticks(triple->a2, triple->b2, centre->get_mass(),
                                                        triple->velocity_multiplier2));
            }
        }
    }
    for (Node* n : tree->get_nodes_in_group("stargate")) {
        if (auto* exit = dynamic_cast<StarGateExit2*>(n)) {
            if (exit->radial_velocity != 0.0) {
                // No factor of 60 here: a full turn divided by the velocity is used as ticks
                // directly, so 0.01 gives about 628.3.
                slowest = std::max(slowest, TWO_PI / std::fabs(exit->radial_velocity));
            }
        }
    }
    // Rounded up, so even a cycle shorter than one tick stays above 0 and the level still counts
    // as moving.
    return static_cast<std::int64_t>(std::ceil(slowest));
}

LaunchOutcome LevelSolver::fly(const Launch& launch) const {
    // Must come before the runner is built, so that whatever draws from the generator during setup
    // or flight sees the same sequence each time.
    Random::global().seed(FLIGHT_SEED);
    FlightRunner runner(level_);
    FlightOptions options;
    options.drag = launch.drag;
    options.wait_ticks = launch.wait_ticks;
    options.craft = craft_;
    // The outcome needs just the summary figures, so neither the path nor the presentation is
    // asked for.
    options.keep_path = false;
    options.presentation = false;
    std::string error;
    const FlightResult result = runner.fly(options, error);
    LaunchOutcome outcome;
    // Set even when the flight reports an error: that counts as a loss, not as a launch the
    // deadline cut off.
    outcome.evaluated = true;
    outcome.win = error.empty() && result.outcome == "win";
    outcome.stars = outcome.win ? result.stars : 0;
    outcome.used_force = result.used_force;
    outcome.miss = result.target_miss;
    outcome.left_view = result.left_view;
    outcome.gates_entered = result.gates_entered;
    return outcome;
}

// Flies the launches and returns their outcomes in the same order. Entries not reached before the
// deadline keep their default value. With one worker the flights run in this process; otherwise
// children do them and this process collects the results.
std::vector<LaunchOutcome> LevelSolver::evaluate(const std::vector<Launch>& launches, int threads,
                                                 std::int64_t deadline_ms) const {
    std::vector<LaunchOutcome> outcomes(launches.size());
    auto run_share = [&](std::size_t first, std::size_t stride, auto&& emit) {
        // Interleaved shares: with 3 workers and 8 launches, worker 1 flies 1, 4 and 7.
        // Neighbouring launches are spread out, so a costly region is not left to one worker.
        for (std::size_t i = first; i < launches.size(); i += stride) {
            // Checked between flights, so one that has begun is finished and may overrun the
            // deadline a little.
            if (deadline_ms != 0 && now_ms() >= deadline_ms) {
                return;
            }
            emit(i, fly(launches[i]));
        }
    };
    // No more workers than launches; an empty list gives 0 and takes the in-process path below.
    const std::size_t workers =
        std::min<std::size_t>(static_cast<std::size_t>(std::max(threads, 1)), launches.size());
    if (workers <= 1) {
        run_share(0, 1, [&](std::size_t i, const LaunchOutcome& o) { outcomes[i] = o; });
        return outcomes;
    }
    // Worker processes, not threads: the engine keeps process-wide state (node
    // ids, queues, the clock). Worker k flies every k-th launch and streams
    // (index, outcome) records back; a launch's outcome never depends on who flew it.
    struct Wire {
        // Sent as raw bytes, so `LaunchOutcome` must stay trivially copyable: a string or pointer
        // in it would mean nothing in the parent.
        std::uint64_t index;
        LaunchOutcome outcome;
    };
    // Buffered output would otherwise be copied into each child and could be written twice.
    std::fflush(nullptr);
    std::vector<pid_t> pids;
    std::vector<int> pipes;
    for (std::size_t k = 0; k < workers; ++k) {
        int fds[2];
        if (::pipe(fds) != 0) {
            break;
        }
        const pid_t pid = ::fork();
        if (pid < 0) {
            ::close(fds[0]);
            ::close(fds[1]);
            break;
        }
        // The child leaves through `_exit`, which skips the exit handlers and stdio flushing that
        // belong to the parent.
        if (pid == 0) {
            ::close(fds[0]);
            // Read ends inherited from earlier workers' pipes; left open, they would keep those
            // pipes writable after the parent had closed its own ends.
            for (int fd : pipes) {
                ::close(fd);
            }
            run_share(k, workers, [&](std::size_t i, const LaunchOutcome& o) {
                const Wire wire{i, o};
                const char* p = reinterpret_cast<const char*>(&wire);
                std::size_t left = sizeof wire;
                // A write may accept part of the record, so it goes on from where the last one
                // stopped.
                while (left > 0) {
                    const ssize_t n = ::write(fds[1], p, left);
                    if (n <= 0) {
                        ::_exit(1);
                    }
                    p += n;
                    left -= static_cast<std::size_t>(n);
                }
            });
            ::close(fds[1]);
            ::_exit(0);
        }
        ::close(fds[1]);
        // The parent has closed its write end by now, so reading reports end of file once the
        // worker is gone. Later children do not inherit that end either.
        pids.push_back(pid);
        pipes.push_back(fds[0]);
    }
    std::vector<std::string> pending(pipes.size());
    std::size_t open = pipes.size();
    std::vector<bool> done(pipes.size(), false);
    // Pipes are drained while the workers run. Waiting for the children first could hang: a worker
    // blocks once its pipe is full.
    while (open > 0) {
        std::vector<pollfd> polls;
        std::vector<std::size_t> which;
        for (std::size_t k = 0; k < pipes.size(); ++k) {
            if (!done[k]) {
                polls.push_back({pipes[k], POLLIN, 0});
                which.push_back(k);
            }
        }
        if (::poll(polls.data(), polls.size(), -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            break;
        }
        for (std::size_t p = 0; p < polls.size(); ++p) {
            // A hang-up also sets `revents`, so a finished worker reaches the read below and is
            // closed there.
            if (polls[p].revents == 0) {
                continue;
            }
            const std::size_t k = which[p];
            char buffer[4096];
            const ssize_t n = ::read(pipes[k], buffer, sizeof buffer);
            if (n > 0) {
                pending[k].append(buffer, static_cast<std::size_t>(n));
                // A read can end in the middle of a record; the remainder waits in `pending` for
                // the next one.
                while (pending[k].size() >= sizeof(Wire)) {
                    Wire wire;
                    // Copied out because bytes inside the string need not be aligned for a `Wire`.
                    std::copy_n(pending[k].data(), sizeof wire, reinterpret_cast<char*>(&wire));
                    pending[k].erase(0, sizeof wire);
                    if (wire.index < outcomes.size()) {
                        outcomes[wire.index] = wire.outcome;
                    }
                }
            } else if (n == 0 || errno != EINTR) {
                done[k] = true;
                --open;
            }
        }
    }
    for (int fd : pipes) {
        ::close(fd);
    }
    // Reaps the children so that none stays a zombie. The exit status is not examined: launches a
    // worker did not report remain unevaluated, and `Search` then marks the result incomplete.
    for (pid_t pid : pids) {
        int status = 0;
        ::waitpid(pid, &status, 0);
    }
    // Shares a failed fork left behind are flown here, so nothing is lost.
    if (pids.size() < workers) {
        // With 4 workers wanted and 2 forked, shares 2 and 3 run here, with the same stride so
        // that they match the missing workers' launches.
        for (std::size_t k = pids.size(); k < workers; ++k) {
            run_share(k, workers, [&](std::size_t i, const LaunchOutcome& o) { outcomes[i] = o; });
        }
    }
    return outcomes;
}

SolveResult LevelSolver::solve(const SolveOptions& options) {
    SolveResult result;
    // What the level allows: its drag limit, the craft's grab radius, whether anything moves.
    const std::optional<LaunchSpace> allowed = launch_space();
    if (!allowed) {
        return result;
    }
    Space space;
    space.limit = allowed->limit;
    space.min_force = allowed->min_force;
    space.max_wait = std::min(allowed->period, MAX_SEARCHED_WAIT);
    const bool moving = space.max_wait > 0;
    const int angles =
        options.angles > 0 ? options.angles : (moving ? MOVING_ANGLES : STILL_ANGLES);
    const int forces =
        options.forces > 0 ? options.forces : (moving ? MOVING_FORCES : STILL_FORCES);
    const int waits = moving ? (options.waits > 0 ? options.waits : MOVING_WAITS) : 1;
    // Tested with `>= 0`, unlike the options above, so 0 can switch refinement off.
    const int rounds = options.refine_rounds >= 0 ? options.refine_rounds : REFINE_ROUNDS;
    space.angle_step = TWO_PI / angles;
    // With a limit of 500, a least force of 56 and 8 forces, a step is 55.5 and the first sample
    // lies at 83.75.
    space.force_step = (space.limit - space.min_force) / forces;
    // A period of 300 ticks and 5 waits give steps of 60: waits 0 to 240 are sampled and 299
    // becomes the longest allowed.
    space.wait_step = moving ? std::max<std::int64_t>(1, space.max_wait / waits) : 1;
    if (moving) {
        // The last wait sampled stays inside one period.
        space.max_wait = space.wait_step * waits - 1;
    }
    // Copies `space`, so the longest wait has to be final by now. The time limit starts here too.
    Search search(*this, options, space);

    std::vector<Point> grid;
    for (int w = 0; w < waits; ++w) {
        for (int i = 0; i < angles; ++i) {
            for (int j = 0; j < forces; ++j) {
                // Angles and forces are taken at the middle of their cells, which keeps samples
                // off the borders; waits start at 0.
                grid.push_back({(i + 0.5) * space.angle_step,
                                space.min_force + (j + 0.5) * space.force_step,
                                w * space.wait_step});
            }
        }
    }
    // The shares are counted over these indices alone. Refined launches cluster round wins and
    // would push the shares up.
    const std::vector<std::size_t> sample = search.fly(grid);
    std::int64_t wins = 0;
    std::int64_t three = 0;
    std::int64_t measured = 0;
    for (std::size_t i : sample) {
        const LaunchOutcome& o = search.records()[i].outcome;
        if (!o.evaluated) {
            continue;
        }
        // Launches the deadline cut off are left out of the divisor, so they do not pass for
        // losses.
        ++measured;
        wins += o.win ? 1 : 0;
        three += (o.win && o.stars >= 3) ? 1 : 0;
    }
    if (measured > 0) {
        result.win_share = static_cast<double>(wins) / static_cast<double>(measured);
        result.three_star_share = static_cast<double>(three) / static_cast<double>(measured);
    }

    // Three stars need a used force below a third of the largest (before power items).
    const double gentle_force = space.limit / 3.0;
    // Finer and finer grids around the best launches, until three stars are found.
    double angle_step = space.angle_step;
    double force_step = space.force_step;
    std::int64_t wait_step = space.wait_step;
    for (int round = 0; round < rounds && best_stars(search.records()) < 3; ++round) {
        if (search.out_of_time()) {
            break;
        }
        // Halved before use: the default still grid goes from 7.5° to 3.75° in the first round,
        // and its neighbourhoods then sample every 1.875° out to 3.75° on each side.
        angle_step /= 2.0;
        force_step /= 2.0;
        wait_step = std::max<std::int64_t>(1, wait_step / 2);
        // Seeds: the best wins so far, and the gentle launches (three-star
        // force) that came nearest a target, since three stars often hide
        // next to a near miss.
        std::vector<std::size_t> seeds = spread_best(
            search.records(), REFINE_SEEDS / 2, angle_step * 2.0, force_step * 2.0, wait_step,
            [](const Record& r) { return r.outcome.win; }, better);
        // Takes whatever places the wins left, all six if nothing has won yet. Passing `seeds`
        // keeps these launches away from the wins already chosen.
        const std::vector<std::size_t> gentle = spread_best(
            search.records(), REFINE_SEEDS - seeds.size(), angle_step * 2.0, force_step * 2.0,
            wait_step,
            [&](const Record& r) { return !r.outcome.win && r.point.force < gentle_force; },
            [](const Record& a, const Record& b) { return a.outcome.miss < b.outcome.miss; },
            seeds);
        seeds.insert(seeds.end(), gentle.begin(), gentle.end());
        std::vector<Point> around;
        for (std::size_t seed : seeds) {
            add_neighbourhood(around, search.records()[seed].point, angle_step / REFINE_REACH,
                              force_step / REFINE_REACH, wait_step, REFINE_REACH, moving);
        }
        search.fly(around);
    }

    // The most robust of the best wins: the one whose close neighbours also win as well.
    const std::int64_t stars = best_stars(search.records());
    // Without a win there is no launch to report, but the shares and the counts still are.
    if (stars == 0) {
        result.evaluated = static_cast<std::int64_t>(search.records().size());
        result.complete = search.complete();
        return result;
    }
    std::vector<std::size_t> candidates;
    // Candidates have equal stars and the order calls them equal too, so they come in the order
    // flown. The wait reach of 0 lets launches with the same drag but different waits both stand.
    for (std::size_t i : spread_best(
             search.records(),
             options.robust_candidates > 0 ? options.robust_candidates : ROBUST_CANDIDATES,
             angle_step / 2.0, force_step / 2.0, 0,
             [&](const Record& r) { return r.outcome.win && r.outcome.stars == stars; },
             [](const Record&, const Record&) { return false; })) {
        candidates.push_back(i);
    }
    // A quarter of the last step probes how much error in aim a launch forgives; waits are probed
    // one tick either way.
    const double ring_angle = angle_step / 4.0;
    const double ring_force = force_step / 4.0;
    std::vector<Point> rings;
    for (std::size_t c : candidates) {
        const Point& p = search.records()[c].point;
        for (int i = -1; i <= 1; ++i) {
            for (int j = -1; j <= 1; ++j) {
                for (int w = moving ? -1 : 0; w <= (moving ? 1 : 0); ++w) {
                    // Skips the candidate itself, leaving 8 neighbours on a still level and 26 on
                    // a moving one.
                    if (i != 0 || j != 0 || w != 0) {
                        rings.push_back(
                            {p.angle + i * ring_angle, p.force + j * ring_force, p.wait + w});
                    }
                }
            }
        }
    }
    const std::vector<std::size_t> ring_records = search.fly(rings);
    // Each candidate added the same number of points, so its neighbours form one block: with
    // blocks of 8, candidate 2 owns entries 16 to 23.
    const std::size_t ring_size = candidates.empty() ? 0 : ring_records.size() / candidates.size();
    std::size_t best = candidates.front();
    std::size_t best_score = 0;
    for (std::size_t c = 0; c < candidates.size(); ++c) {
        std::size_t score = 0;
        for (std::size_t k = 0; k < ring_size; ++k) {
            const LaunchOutcome& o = search.records()[ring_records[c * ring_size + k]].outcome;
            // A neighbour that wins with fewer stars does not count, as the launch should keep its
            // stars under small errors.
            score += (o.win && o.stars == stars) ? 1 : 0;
        }
        // Strictly greater, so on a tie the candidate flown earlier is kept.
        if (c == 0 || score > best_score) {
            best = candidates[c];
            best_score = score;
        }
    }
    // This reference is sound because no flight follows that could move the records.
    const Record& chosen = search.records()[best];
    result.stars = stars;
    // The best launch is reported even when its stars fall short of `min_stars`; `solved` is what
    // tells the two cases apart.
    result.solved = stars >= options.min_stars;
    result.launch = chosen.launch;
    result.used_force = chosen.outcome.used_force;
    result.evaluated = static_cast<std::int64_t>(search.records().size());
    result.complete = search.complete();
    return result;
}

}  // namespace kv
