#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "game/Documents/HintDocument.h"
#include "game/Documents/LevelDocument.h"
#include "game/Levels/LevelLintThresholds.h"
#include "game/Levels/LevelSolver.h"

namespace kv {

/// A level the generator made and proved: the document, its text exactly as
/// written to a file, the recorded hint and what the solver measured.
struct GeneratedLevel {
    LevelDocument document;
    /// The document as JSON text: the same bytes for the same seed and difficulty everywhere.
    std::string text;
    HintDocument hint;
    SolveResult solved;
    /// Candidates tried before this one passed.
    int attempts = 0;
};

/// What every generated level passed (the bar the built-in levels are held to).
struct GeneratedChecks {
    /// Drag area (unit²) of the 3-star launches joined to the hint's.
    double three_star_area = 0.0;
    /// Straight shots at the target (of STRAIGHT_FORCES) that win.
    int straight_wins = 0;
    bool hint_in_view = false;
    bool start_in_zoom_ellipse = false;
    /// Every item but the start and the target changes how the level is won.
    bool mechanics_needed = false;
    bool hint_wins_three_stars = false;

    bool passed() const;
};

/// Makes a level from a seed: generate and test. Each candidate is a layout
/// drawn from the seed (start, target, a body that blocks the straight line
/// between them, and more bodies as the difficulty rises), which must pass
/// every check below before the solver's three-star launch becomes its hint:
///
/// - a straight shot at the target never wins (the bodies are the puzzle);
/// - the solver finds three stars, and the 3-star drags joined to the hint's
///   cover at least MIN_THREE_STAR_AREA unit² (a player can repeat the shot);
/// - every body is needed: without it, the hint no longer wins three stars, or
///   a straight shot wins;
/// - the start lies inside the aiming zoom's ellipse of a 720 × 1280 view and the
///   hint's flight stays inside that view;
/// - the solver's three-star share lies in the difficulty's band (after
///   BAND_ATTEMPTS candidates the band is dropped, the checks never are).
///
/// Only whole numbers and the flight itself decide anything: positions and masses
/// are drawn as integers from the project's own generator (mt19937_64 is the same
/// everywhere, its raw numbers are used), and no wall-clock limit cuts a search,
/// so a seed gives the same bytes on every processor and for any slicing.
///
/// The work is cut into steps (one stage of one candidate each) so that a caller
/// without threads can spread it over frames.
class LevelGenerator {
  public:
    static constexpr int MIN_DIFFICULTY = 1;
    static constexpr int MAX_DIFFICULTY = 7;
    static constexpr double MIN_THREE_STAR_AREA =
        LevelLintThresholds::shipped().min_three_star_area;
    static constexpr int STRAIGHT_FORCES = 8;
    static constexpr int BAND_ATTEMPTS = 6;
    static constexpr int MAX_ATTEMPTS = 400;

    /// `threads` worker processes fly the solver's batches (1: in this process).
    LevelGenerator(std::uint64_t seed, int difficulty, int threads = 1);

    /// Does one stage of the work; true once finished (found or given up).
    bool step();
    bool done() const { return stage_ == Stage::Done; }
    /// A rough share of the work done, 0 to 1, for a progress display.
    double progress() const;
    /// The level, once done; empty when no candidate passed within MAX_ATTEMPTS.
    const std::optional<GeneratedLevel>& result() const { return result_; }
    const GeneratedChecks& checks() const { return checks_; }

    /// Runs every step: the level for `seed` and `difficulty`, or nothing.
    static std::optional<GeneratedLevel> generate(std::uint64_t seed, int difficulty,
                                                  int threads = 1);
    /// Holds a level and its three-star launch to the bar (stopping at the first
    /// check that fails); with `drawing`, also records the launch's hint there.
    static GeneratedChecks check_level(const LevelDocument& document, const Launch& hint,
                                       int threads = 1,
                                       std::optional<HintDocument>* drawing = nullptr);
    /// The band of three-star shares (of the solver's sample) of a difficulty.
    static void three_star_band(int difficulty, double& low, double& high);

  private:
    enum class Stage { Layout, Solve, Check, Done };

    void make_layout();
    void solve();
    void check();
    /// Ends the candidate: a pass keeps it, a failure draws the next one.
    void finish_candidate(bool passed);

    std::uint64_t seed_;
    int difficulty_;
    int threads_;
    Random rng_;
    Stage stage_ = Stage::Layout;
    int attempts_ = 0;
    LevelDocument candidate_;
    std::string candidate_text_;
    SolveResult solved_;
    GeneratedChecks checks_;
    std::optional<GeneratedLevel> result_;
    /// The candidate nearest the band of those that passed every other check.
    std::optional<GeneratedLevel> out_of_band_;
    std::optional<GeneratedChecks> out_of_band_checks_;
    double out_of_band_off_ = 0.0;
};

}  // namespace kv
