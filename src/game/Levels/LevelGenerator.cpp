#include "game/Levels/LevelGenerator.h"

#include <algorithm>
#include <cmath>

#include "game/Documents/LevelDocumentReader.h"
#include "game/Levels/FlightRunner.h"
#include "game/Levels/LevelBuilder.h"
#include "game/Levels/LevelLinter.h"

namespace kv {

namespace {

// The view the checks hold flights to (the design canvas).
constexpr double VIEW_W = LevelLinter::VIEW_WIDTH;
constexpr double VIEW_H = LevelLinter::VIEW_HEIGHT;
/// The 3-star region is measured on a square grid of drags around the hint's.
constexpr int AREA_REACH = 4;
constexpr double AREA_STEP = 4.0;
/// Raw drag lengths of the straight shots, from a short one to the drag limit.
constexpr double STRAIGHT_DRAGS[LevelGenerator::STRAIGHT_FORCES] = {60,  100, 150, 200,
                                                                    260, 330, 410, 500};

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

Vec2 position_of(const LevelDocument& document, LevelItemKind kind, bool target) {
    for (const ItemRecord& r : document.items) {
        if (r.item_type == kind && (kind != LevelItemKind::PLANET || r.target == target)) {
            return {static_cast<float>(r.x), static_cast<float>(r.y)};
        }
    }
    return {};
}

/// Straight shots at the target: the drag points away from it.
/// Few enough to fly in this process: workers cost more to start than these flights.
std::vector<Launch> straight_shots(const LevelDocument& document) {
    const Vec2 start = position_of(document, LevelItemKind::PLAYER, false);
    const Vec2 target = position_of(document, LevelItemKind::PLANET, true);
    const double dx = target.x - start.x;
    const double dy = target.y - start.y;
    const double length = std::sqrt(dx * dx + dy * dy);
    std::vector<Launch> shots;
    for (double r : STRAIGHT_DRAGS) {
        // On the solver's 1/16-unit grid, like every searched drag.
        const double x = std::round(-dx / length * r * 16.0) / 16.0;
        const double y = std::round(-dy / length * r * 16.0) / 16.0;
        shots.push_back({{static_cast<float>(x), static_cast<float>(y)}, 0});
    }
    return shots;
}

int wins(const std::vector<LaunchOutcome>& outcomes) {
    return static_cast<int>(
        std::count_if(outcomes.begin(), outcomes.end(), [](const auto& o) { return o.win; }));
}

}  // namespace

bool GeneratedChecks::passed() const {
    return start_in_zoom_ellipse && straight_wins == 0 &&
           three_star_area >= LevelGenerator::MIN_THREE_STAR_AREA && mechanics_needed &&
           hint_wins_three_stars && hint_in_view;
}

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
    checks_ = {};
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
    // The cheapest test before the search: bodies that leave the straight shot open
    // are no puzzle.
    const LevelSolver solver(LevelBuilder::make_factory(candidate_));
    if (wins(solver.evaluate(straight_shots(candidate_), 1, 0)) > 0) {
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

GeneratedChecks LevelGenerator::check_level(const LevelDocument& document, const Launch& hint,
                                            int threads, std::optional<HintDocument>* drawing) {
    GeneratedChecks checks;
    const Vec2 start = position_of(document, LevelItemKind::PLAYER, false);
    checks.start_in_zoom_ellipse = LevelLinter::in_zoom_ellipse(start);
    const Level::Factory factory = LevelBuilder::make_factory(document);
    const LevelSolver solver(factory);
    checks.straight_wins = wins(solver.evaluate(straight_shots(document), 1, 0));
    if (!checks.start_in_zoom_ellipse || checks.straight_wins > 0) {
        return checks;
    }

    // The 3-star drags joined to the hint's, on a grid of AREA_STEP units.
    constexpr int side = 2 * AREA_REACH + 1;
    std::vector<Launch> grid;
    for (int i = -AREA_REACH; i <= AREA_REACH; ++i) {
        for (int j = -AREA_REACH; j <= AREA_REACH; ++j) {
            grid.push_back({{hint.drag.x + static_cast<float>(i * AREA_STEP),
                             hint.drag.y + static_cast<float>(j * AREA_STEP)},
                            hint.wait_ticks});
        }
    }
    const std::vector<LaunchOutcome> around = solver.evaluate(grid, threads, 0);
    std::vector<bool> reached(grid.size(), false);
    std::vector<std::size_t> open = {static_cast<std::size_t>(AREA_REACH * side + AREA_REACH)};
    int cells = 0;
    while (!open.empty()) {
        const std::size_t at = open.back();
        open.pop_back();
        if (reached[at] || !(around[at].win && around[at].stars >= 3)) {
            continue;
        }
        reached[at] = true;
        ++cells;
        const int i = static_cast<int>(at) / side;
        const int j = static_cast<int>(at) % side;
        const int steps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
        for (const auto& s : steps) {
            const int ni = i + s[0];
            const int nj = j + s[1];
            if (ni >= 0 && ni < side && nj >= 0 && nj < side) {
                open.push_back(static_cast<std::size_t>(ni * side + nj));
            }
        }
    }
    checks.three_star_area = cells * AREA_STEP * AREA_STEP;
    if (checks.three_star_area < MIN_THREE_STAR_AREA) {
        return checks;
    }

    // Every body matters: without it the hint fails, or the way opens for a straight shot.
    checks.mechanics_needed = true;
    for (std::size_t i = 0; i < document.items.size() && checks.mechanics_needed; ++i) {
        const ItemRecord& r = document.items[i];
        if (r.item_type == LevelItemKind::PLAYER ||
            (r.item_type == LevelItemKind::PLANET && r.target)) {
            continue;
        }
        LevelDocument without = document;
        without.items.erase(without.items.begin() + static_cast<std::ptrdiff_t>(i));
        const LevelSolver reduced(LevelBuilder::make_factory(without));
        const LaunchOutcome replay = reduced.fly(hint);
        if (replay.win && replay.stars >= 3 &&
            wins(reduced.evaluate(straight_shots(without), 1, 0)) == 0) {
            checks.mechanics_needed = false;
        }
    }
    if (!checks.mechanics_needed) {
        return checks;
    }

    // The hint's flight, drawn and kept: it must stay in view.
    FlightRunner runner(factory);
    FlightOptions flight;
    flight.drag = hint.drag;
    flight.wait_ticks = hint.wait_ticks;
    flight.capture_hint = drawing != nullptr;
    flight.particles = false;
    std::string error;
    const FlightResult replay = runner.fly(flight, error);
    checks.hint_wins_three_stars = error.empty() && replay.outcome == "win" && replay.stars >= 3;
    checks.hint_in_view =
        std::all_of(replay.path.begin(), replay.path.end(), [](const FlightSample& s) {
            return s.craft.x >= 0.0f && s.craft.x <= VIEW_W && s.craft.y >= 0.0f &&
                   s.craft.y <= VIEW_H;
        });
    if (drawing) {
        *drawing = replay.hint;
    }
    return checks;
}

void LevelGenerator::check() {
    std::optional<HintDocument> drawing;
    checks_ = check_level(candidate_, solved_.launch, threads_, &drawing);
    if (!checks_.passed() || !drawing) {
        finish_candidate(false);
        return;
    }
    GeneratedLevel level{candidate_, candidate_text_, *drawing, solved_, attempts_};
    double low = 0.0;
    double high = 1.0;
    three_star_band(difficulty_, low, high);
    const bool in_band = solved_.three_star_share >= low && solved_.three_star_share <= high;
    if (in_band) {
        result_ = std::move(level);
        finish_candidate(true);
        return;
    }
    // Kept: the nearest to the band so far.
    const double off = std::max(low - solved_.three_star_share, solved_.three_star_share - high);
    if (!out_of_band_ || off < out_of_band_off_) {
        out_of_band_ = std::move(level);
        out_of_band_checks_ = checks_;
        out_of_band_off_ = off;
    }
    finish_candidate(false);
}

void LevelGenerator::finish_candidate(bool passed) {
    if (!passed && out_of_band_ && attempts_ >= BAND_ATTEMPTS) {
        // Long enough in search of the day's difficulty: the nearest level that
        // passed every check will do.
        result_ = std::move(out_of_band_);
        checks_ = *out_of_band_checks_;
        passed = true;
    }
    if (passed || attempts_ >= MAX_ATTEMPTS) {
        stage_ = Stage::Done;
        return;
    }
    stage_ = Stage::Layout;
}

}  // namespace kv
