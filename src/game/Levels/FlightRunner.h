#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Vec2.h"
#include "engine/io/Json.h"
#include "engine/scene/SceneTree.h"
#include "game/Documents/HintDocument.h"
#include "game/Levels/Level.h"

namespace kv {

/// What one flight asks for. The drag is the pointer relative to the craft
/// (design units), as the aimer would see it.
struct FlightOptions {
    Vec2 drag;
    /// The player's own spacecraft ("Default", "1" … "5"); a level that forces one flies that.
    std::string craft = "Default";
    /// Physics ticks between the level's start and the release (systems move meanwhile).
    std::int64_t wait_ticks = 0;
    /// Record every massive body's position at each tick too.
    bool trace = false;
    /// Ticks after the release before the flight counts as stuck (20 s).
    std::int64_t max_ticks = 20 * 60;
    /// Keep the hint drawing of the launch (the drawn path and placeholders at the release).
    bool capture_hint = false;
    /// Keep the craft's path (tools print it; a search needs only the outcome).
    bool keep_path = true;
    /// Run what only shows: the particle effects and the HUD over the level. A search
    /// that only wants the outcome turns it off (it draws, and nothing in a flight
    /// reads it).
    bool presentation = true;
};

/// One tick of a flight: the craft's global position, and with tracing each
/// "massive" body's position by its path in the level.
struct FlightSample {
    Vec2 craft;
    std::vector<std::pair<std::string, Vec2>> bodies;
};

/// How a flight ended: "win", "crash", "timeout" or "stuck".
struct FlightResult {
    std::string outcome = "stuck";
    std::int64_t ticks = 0;
    double used_force = 0.0;
    std::int64_t stars = 0;
    std::vector<FlightSample> path;
    /// The closest the craft came to the surface of a target (0 on a win).
    double target_miss = 0.0;
    /// The craft's centre went outside the design canvas (720 × 1280) at some tick.
    bool left_view = false;
    /// Star gate entries the craft went into.
    std::int64_t gates_entered = 0;
    /// With FlightOptions::capture_hint: the drawing at the release.
    std::optional<HintDocument> hint;
};

/// The aimer's drawn path for a drag.
struct Prediction {
    Vec2 initial_velocity;
    std::int64_t points_nbr = 0;
    std::vector<Vec2> points;
};

/// Runs a level headless on a fake clock (1/60 s per frame, one physics tick
/// per frame) and drives its aimer the way a tutorial does, so tools and tests
/// fly level documents exactly as the game would. Installs its own FakeClock
/// while it lives.
class FlightRunner {
  public:
    static constexpr double TICK = 1.0 / 60.0;

    explicit FlightRunner(Level::Factory factory);
    ~FlightRunner();
    FlightRunner(const FlightRunner&) = delete;
    FlightRunner& operator=(const FlightRunner&) = delete;

    /// Adds a fresh level (replacing the previous one) whose player owns spacecraft
    /// `craft`, unless the level forces another; false (with `error`) when the level
    /// or the craft cannot be made. Without `with_hud` the level's HUD is taken out
    /// before the level starts.
    bool start(const std::string& craft, std::string& error, bool with_hud = true);
    /// The path the aimer draws for `drag`, right after the start.
    Prediction predict(Vec2 drag);
    /// Starts the level, waits `wait_ticks` ticks, releases with the drag and flies to an outcome.
    FlightResult fly(const FlightOptions& options, std::string& error);
    /// Flies each of `flights` in turn, each on a fresh level and with the shared
    /// generator started anew, so every one flies as the only flight of a new process
    /// would; the results come in the same order. Stops at the first flight that cannot
    /// be made (with `error`), returning the ones before it.
    std::vector<FlightResult> fly_each(const std::vector<FlightOptions>& flights,
                                       std::string& error);
    /// Same, handing each result to `sink` as it lands (a long batch of traced flights
    /// then needs no room for all of them); false when a flight could not be made.
    bool fly_each(const std::vector<FlightOptions>& flights,
                  const std::function<void(const FlightResult&)>& sink, std::string& error);

    /// Advances one frame (and one physics tick) of 1/60 s.
    void step_frame();
    SceneTree& tree() { return tree_; }
    FakeClock& clock() { return clock_; }
    Level* level() const { return level_.get(); }

    static Json to_json(const Prediction& prediction);
    static Json to_json(const FlightResult& result, bool trace);

  private:
    /// Grabs, drags to `drag` and runs the aimer's per-frame work once (no physics tick),
    /// working out the predicted path only `with_path`.
    bool aim(Vec2 drag, bool with_path);

    Level::Factory factory_;
    FakeClock clock_;
    SceneTree tree_;
    NodeRef<Level> level_;
};

}  // namespace kv
