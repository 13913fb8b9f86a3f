#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "game/Documents/HintDocument.h"
#include "game/Documents/LevelDocument.h"
#include "game/Levels/LevelLinter.h"
#include "game/Levels/LevelSolver.h"

namespace kv {

/// A level the generator made and proved: the document, its text exactly as
/// written to a file, the recorded hint and what the solver and the linter measured.
struct GeneratedLevel {
    LevelDocument document;
    /// The document as JSON text: the same bytes for the same seed and difficulty everywhere.
    std::string text;
    HintDocument hint;
    SolveResult solved;
    /// The linter's figures around the hint (its win and 3-star shares are the solver's
    /// sample, which is the linter's grid), judged: `fails` is empty.
    LevelLint lint;
    /// Its number among the candidates drawn (the first is 1).
    int attempts = 0;
};

/// Makes a level from a seed: generate and test. Each candidate is a layout
/// drawn from the seed (start, target, a body that blocks the straight line
/// between them, and more bodies as the difficulty rises). It is held to the
/// level linter's thresholds, as the built-in levels are, by the linter's own
/// measures: first the straight shots and the start in the zoom ellipse, then the
/// solver must find three stars, then around that launch (the hint) the 3-star
/// area, the hint's flight in view, and every mechanic and every item the level
/// holds needed by the hint's win. Last, the solver's three-star share must lie in the
/// difficulty's band (after BAND_ATTEMPTS candidates the nearest one that passed
/// everything else is taken; the thresholds are never dropped).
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
    static constexpr int BAND_ATTEMPTS = 6;
    static constexpr int MAX_ATTEMPTS = 400;

    /// `threads` worker processes fly the solver's batches (1: in this process).
    LevelGenerator(std::uint64_t seed, int difficulty, int threads = 1);

    /// Does one stage of the work; true once finished (found or given up).
    bool step();
    bool done() const { return stage_ == Stage::Done; }
    /// Candidates drawn so far.
    int candidates() const { return attempts_; }
    /// A rough share of the work done, 0 to 1, for a progress display.
    double progress() const;
    /// The level, once done; empty when no candidate passed within MAX_ATTEMPTS.
    const std::optional<GeneratedLevel>& result() const { return result_; }
    /// The last candidate's lint (the result's once done); empty before one was linted.
    const std::optional<LevelLint>& lint() const { return lint_; }

    /// Runs every step: the level for `seed` and `difficulty`, or nothing.
    static std::optional<GeneratedLevel> generate(std::uint64_t seed, int difficulty,
                                                  int threads = 1);
    /// Lints a level around its three-star launch `hint` and judges it as a built-in
    /// level past the first ones of play (where a straight shot may no longer win),
    /// adding "mechanics_needed" to `fails` when the hint's win does not need every
    /// mechanic and every item the level holds; the level passes when `fails` is empty. The grid's
    /// shares are not flown (the solver has them). With `drawing`, also records the
    /// hint's drawing there. Nothing when the level does not build (`error` says why).
    static std::optional<LevelLint> check_level(const LevelDocument& document, const Launch& hint,
                                                int threads, std::optional<HintDocument>* drawing,
                                                std::string& error);
    /// The band of three-star shares (of the solver's sample) of a difficulty.
    static void three_star_band(int difficulty, double& low, double& high);

  private:
    enum class Stage { Layout, Solve, Check, FallBack, Done };

    /// A layout the solver found three stars in, not yet proved.
    struct Candidate {
        LevelDocument document;
        std::string text;
        SolveResult solved;
        int attempt = 0;
        /// How far its three-star share lies outside the band (0 inside).
        double off = 0.0;
    };

    void make_layout();
    void solve();
    void check();
    void fall_back();
    /// Holds `candidate` to the thresholds; a pass becomes the result.
    bool prove(const Candidate& candidate);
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
    std::optional<LevelLint> lint_;
    std::optional<GeneratedLevel> result_;
    /// Candidates outside the band, in the order they were made.
    std::vector<Candidate> out_of_band_;
};

}  // namespace kv
