#include "game/Levels/LevelGenerator.h"

#include <algorithm>
#include <cmath>

#include "game/Documents/LevelDocumentReader.h"
#include "game/Levels/FlightRunner.h"
#include "game/Levels/LevelBuilder.h"
#include "game/Levels/LevelLinter.h"

namespace kv {

namespace {

constexpr int SOLVE_REFINE_ROUNDS = 1;
constexpr int SOLVE_ROBUST_CANDIDATES = 3;

enum class Body { Hole, Anti, Lava, Power };

/// Bodies a difficulty may add beside the blocker: how many, and of which kinds.
struct Recipe {
    int extras;
    std::vector<Body> kinds;
};

Recipe recipe_for(int difficulty) {
    switch (difficulty) {
        case 1:
            return {0, {}};
        case 2:
            return {1, {Body::Hole}};
        case 3:
            return {1, {Body::Hole, Body::Anti}};
        case 4:
            return {1, {Body::Hole, Body::Anti, Body::Power}};
        case 5:
            return {2, {Body::Hole, Body::Anti, Body::Power}};
        case 6:
            return {2, {Body::Hole, Body::Anti, Body::Power, Body::Lava}};
        default:
            return {3, {Body::Hole, Body::Anti, Body::Power, Body::Lava}};
    }
}

/// A whole number in [from, to] from the raw 64-bit draws, the same on every
/// library (std's distributions are not).
int draw(Random& rng, int from, int to) {
    const auto span = static_cast<std::uint64_t>(to - from + 1);
    return from + static_cast<int>(rng.next_u64() % span);
}

ItemRecord item(LevelItemKind kind, const std::string& name, int x, int y) {
    ItemRecord r;
    r.item_type = kind;
    r.name = name;
    r.x = x;
    r.y = y;
    return r;
}

ItemRecord body(Body kind, const std::string& name, int x, int y, int mass) {
    switch (kind) {
        case Body::Hole:
        case Body::Anti: {
            ItemRecord r = item(LevelItemKind::BH, name, x, y);
            r.mass = mass;
            r.anti_matter = kind == Body::Anti;
            return r;
        }
        case Body::Lava: {
            ItemRecord r = item(LevelItemKind::PLANET, name, x, y);
            r.mass = mass;
            r.target = false;
            r.tags = {"deadly"};
            return r;
        }
        case Body::Power:
            break;
    }
    return item(LevelItemKind::POWER, name, x, y);
}

const char* base_name(Body kind) {
    switch (kind) {
        case Body::Hole:
            return "Hole";
        case Body::Anti:
            return "Anti";
        case Body::Lava:
            return "Lava";
        case Body::Power:
            return "Power";
    }
    return "Body";
}

/// The shipped levels' layout: one item per line.
std::string document_text(const LevelDocument& document) {
    std::string text = "{\n  \"name\": " + Json(*document.name).dump() + ",\n  \"items\": [\n";
    for (std::size_t i = 0; i < document.items.size(); ++i) {
        text += "    " + document.items[i].to_json().dump() +
                (i + 1 < document.items.size() ? ",\n" : "\n");
    }
    return text + "  ]\n}\n";
}

/// Generated levels are judged as a built-in level past the first ones of play.
constexpr std::int64_t PLAY_INDEX = LevelLintThresholds::shipped().straight_shot_levels;

bool fails(const LevelLint& lint, const char* threshold) {
    return std::find(lint.fails.begin(), lint.fails.end(), threshold) != lint.fails.end();
}

}  // namespace

LevelGenerator::LevelGenerator(std::uint64_t seed, int difficulty, int threads)
    : seed_(seed),
      difficulty_(std::clamp(difficulty, MIN_DIFFICULTY, MAX_DIFFICULTY)),
      threads_(std::max(threads, 1)),
      rng_(seed * 0x9e3779b97f4a7c15ULL + static_cast<std::uint64_t>(difficulty_)) {}

void LevelGenerator::three_star_band(int difficulty, double& low, double& high) {
    static constexpr double LOW[] = {0.045, 0.035, 0.028, 0.022, 0.016, 0.01, 0.004};
    static constexpr double HIGH[] = {1.0, 0.07, 0.055, 0.045, 0.036, 0.028, 0.02};
    const int i = std::clamp(difficulty, MIN_DIFFICULTY, MAX_DIFFICULTY) - 1;
    low = LOW[i];
    high = HIGH[i];
}

double LevelGenerator::progress() const {
    if (done()) {
        return 1.0;
    }
    // Most seeds pass within a dozen candidates; the bar creeps on after that.
    const double stage = stage_ == Stage::Layout ? 0.0 : stage_ == Stage::Solve ? 0.3 : 0.8;
    const double x = (attempts_ + stage) / 12.0;
    return std::min(0.95, x / (1.0 + x) * 1.9);
}

bool LevelGenerator::step() {
    switch (stage_) {
        case Stage::Layout:
            make_layout();
            break;
        case Stage::Solve:
            solve();
            break;
        case Stage::Check:
            check();
            break;
        case Stage::FallBack:
            fall_back();
            break;
        case Stage::Done:
            break;
    }
    return done();
}

std::optional<GeneratedLevel> LevelGenerator::generate(std::uint64_t seed, int difficulty,
                                                       int threads) {
    LevelGenerator generator(seed, difficulty, threads);
    while (!generator.step()) {
    }
    return generator.result();
}

void LevelGenerator::make_layout() {
    ++attempts_;
    lint_.reset();
    LevelDocument doc;
    doc.name = "Daily " + std::to_string(seed_);
    const int sx = draw(rng_, 260, 460);
    const int sy = draw(rng_, 1000, 1100);
    const int tx = draw(rng_, 110, 610);
    const int ty = draw(rng_, 170, 400);
    doc.items.push_back(item(LevelItemKind::PLAYER, "Start", sx, sy));
    // Something sits on the straight line: the first thing the player must get around.
    const int t = draw(rng_, 38, 62);
    const int side = draw(rng_, -30, 30);
    const double len = std::sqrt(double((tx - sx) * (tx - sx) + (ty - sy) * (ty - sy)));
    const int bx =
        sx + (tx - sx) * t / 100 + static_cast<int>(std::lround(-(ty - sy) * side / len));
    const int by = sy + (ty - sy) * t / 100 + static_cast<int>(std::lround((tx - sx) * side / len));
    const Body blocker = difficulty_ <= 2 || draw(rng_, 0, 1) == 0 ? Body::Hole : Body::Lava;
    doc.items.push_back(body(blocker, blocker == Body::Hole ? "Hole" : "Lava", bx, by,
                             draw(rng_, 35, 75 + 5 * difficulty_)));
    std::vector<std::pair<int, int>> taken = {{sx, sy}, {tx, ty}, {bx, by}};
    const Recipe recipe = recipe_for(difficulty_);
    int counts[4] = {blocker == Body::Hole ? 1 : 0, 0, blocker == Body::Lava ? 1 : 0, 0};
    for (int e = 0; e < recipe.extras; ++e) {
        const Body kind = recipe.kinds[static_cast<std::size_t>(
            draw(rng_, 0, static_cast<int>(recipe.kinds.size()) - 1))];
        int x = 0;
        int y = 0;
        bool placed = false;
        for (int tries = 0; tries < 20 && !placed; ++tries) {
            x = draw(rng_, 70, 650);
            y = draw(rng_, 280, 960);
            placed = std::all_of(taken.begin(), taken.end(), [&](const auto& p) {
                const int ddx = p.first - x;
                const int ddy = p.second - y;
                return ddx * ddx + ddy * ddy >= 130 * 130;
            });
        }
        if (!placed) {
            continue;
        }
        taken.emplace_back(x, y);
        const int n = ++counts[static_cast<int>(kind)];
        const std::string name = base_name(kind) + (n > 1 ? std::to_string(n) : std::string());
        const int mass = kind == Body::Anti ? draw(rng_, 20, 55) : draw(rng_, 30, 70);
        doc.items.push_back(body(kind, name, x, y, mass));
    }
    ItemRecord target = item(LevelItemKind::PLANET, "Target", tx, ty);
    target.mass = draw(rng_, 20, 30);
    doc.items.push_back(target);

    candidate_text_ = document_text(doc);
    // The candidate is what its file reads back as, so a saved copy flies the same.
    LevelDocumentResult read = LevelDocumentReader::parse(candidate_text_);
    if (!read.ok()) {
        finish_candidate(false);
        return;
    }
    candidate_ = *read.document;
    // The cheapest of the linter's measures before the search: bodies that leave the
    // straight shot open are no puzzle, and a start outside the zoom ellipse is no level.
    LevelLinter::Options screen;
    screen.shares = false;
    std::string error;
    std::optional<LevelLint> lint =
        LevelLinter::lint(*candidate_.name, candidate_, std::nullopt, screen, error);
    if (!lint) {
        finish_candidate(false);
        return;
    }
    LevelLinter::judge(*lint, PLAY_INDEX);
    if (fails(*lint, "straight_shot") || fails(*lint, "start_in_zoom_ellipse")) {
        lint_ = std::move(lint);
        finish_candidate(false);
        return;
    }
    stage_ = Stage::Solve;
}

void LevelGenerator::solve() {
    LevelSolver solver(LevelBuilder::make_factory(candidate_));
    SolveOptions options;
    options.min_stars = 3;
    options.threads = threads_;
    // The table's own grid, so the band holds the figure the table shows; fewer rounds of
    // refinement and robustness tests than a designer's search (the checks below test
    // the region around the hint themselves).
    options.refine_rounds = SOLVE_REFINE_ROUNDS;
    options.robust_candidates = SOLVE_ROBUST_CANDIDATES;
    solved_ = solver.solve(options);
    if (!solved_.solved) {
        finish_candidate(false);
        return;
    }
    stage_ = Stage::Check;
}

std::optional<LevelLint> LevelGenerator::check_level(const LevelDocument& document,
                                                     const Launch& hint, int threads,
                                                     std::optional<HintDocument>* drawing,
                                                     std::string& error) {
    HintDocument at;
    at.drag = hint.drag;
    at.wait_ticks = hint.wait_ticks;
    LevelLinter::Options options;
    options.threads = threads;
    options.shares = false;
    std::optional<LevelLint> lint =
        LevelLinter::lint(document.name.value_or(""), document, at, options, error);
    if (!lint) {
        return lint;
    }
    LevelLinter::judge(*lint, PLAY_INDEX);
    // Stricter than a built-in level, which may hold a body for looks: every mechanic
    // and every item a generated level holds is there for the puzzle.
    if (lint->needed.size() != lint->mechanics.size() || !lint->idle.empty()) {
        lint->fails.emplace_back("mechanics_needed");
    }
    if (drawing && lint->fails.empty()) {
        // The hint's drawing, as the game shows it.
        FlightRunner runner(LevelBuilder::make_factory(document));
        FlightOptions flight;
        flight.drag = hint.drag;
        flight.wait_ticks = hint.wait_ticks;
        flight.capture_hint = true;
        flight.presentation = false;
        flight.keep_path = false;
        const FlightResult replay = runner.fly(flight, error);
        *drawing = replay.hint;
    }
    return lint;
}

void LevelGenerator::check() {
    double low = 0.0;
    double high = 1.0;
    three_star_band(difficulty_, low, high);
    const double share = solved_.three_star_share;
    Candidate candidate{candidate_, candidate_text_, solved_, attempts_,
                        std::max({0.0, low - share, share - high})};
    if (candidate.off > 0.0) {
        // Out of the band: proved only if it comes to taking the nearest one (most
        // are never needed, and proving is the dearest stage after the search).
        out_of_band_.push_back(std::move(candidate));
        finish_candidate(false);
        return;
    }
    finish_candidate(prove(candidate));
}

void LevelGenerator::fall_back() {
    // The nearest to the band; the earliest of equals.
    const auto nearest =
        std::min_element(out_of_band_.begin(), out_of_band_.end(),
                         [](const Candidate& a, const Candidate& b) { return a.off < b.off; });
    const Candidate candidate = std::move(*nearest);
    out_of_band_.erase(nearest);
    finish_candidate(prove(candidate));
}

bool LevelGenerator::prove(const Candidate& candidate) {
    std::optional<HintDocument> drawing;
    std::string error;
    lint_ = check_level(candidate.document, candidate.solved.launch, threads_, &drawing, error);
    if (!lint_ || !lint_->fails.empty() || !drawing) {
        return false;
    }
    // The solver's sample is the linter's grid: its shares are the linter's.
    lint_->win_share = candidate.solved.win_share;
    lint_->three_star_share = candidate.solved.three_star_share;
    result_ = GeneratedLevel{candidate.document, candidate.text, *drawing,
                             candidate.solved,   *lint_,         candidate.attempt};
    return true;
}

void LevelGenerator::finish_candidate(bool passed) {
    if (passed) {
        stage_ = Stage::Done;
    } else if (attempts_ >= BAND_ATTEMPTS && !out_of_band_.empty()) {
        // Long enough in search of the day's difficulty: the nearest level that
        // passes every threshold will do.
        stage_ = Stage::FallBack;
    } else {
        stage_ = attempts_ >= MAX_ATTEMPTS ? Stage::Done : Stage::Layout;
    }
}

}  // namespace kv
