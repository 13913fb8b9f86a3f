/*
 * Measures a level by flying many launches of it, then judges the figures against a set of
 * thresholds. One vector holds the grid, straight, area and tick launches in that order; the
 * solver evaluates it as a single batch, and each block is read back by index, so the order and
 * the recorded block ends must stay in step. The best launch is then flown again with its whole
 * path, to see how far the preview holds and what the win depends on. Layout comparison works on
 * the documents alone, without a flight. Judging reads only stored figures, so the nearest layout
 * has to be found first if similarity is to count.
 */
#include "game/Levels/LevelLinter.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <numbers>
#include <utility>

#include "game/Levels/FlightRunner.h"
#include "game/Levels/LevelBuilder.h"
#include "game/Levels/LevelMechanics.h"
#include "game/Levels/LevelTemplates.h"

namespace kv {

namespace {

constexpr double TWO_PI = 2.0 * std::numbers::pi;
/// The longest wait the grid spreads over: 10 s of the level's life, as the solver's.
constexpr std::int64_t MAX_GRID_WAIT = 600;
/// Items of two layouts closer than this stand in the same place.
constexpr double SAME_PLACE = 40.0;
/// A flight that strays further than about the craft's size from another flies
/// another way; the preview shows the flight while it stays this close.
constexpr double SAME_PATH = 24.0;
/// Wins that end this many ticks apart are made another way.
constexpr std::int64_t SAME_LENGTH_TICKS = 30;

// An empty whole gives 0.0 instead of a division by zero; this happens for the grid when shares
// are switched off, and for the shares of wins when nothing wins.
double share(std::int64_t part, std::int64_t whole) {
    return whole > 0 ? static_cast<double>(part) / static_cast<double>(whole) : 0.0;
}

// The first PLAYER item in document order counts; without one the lint ends with an error.
std::optional<Vec2> start_of(const LevelDocument& document) {
    for (const ItemRecord& item : document.items) {
        if (item.item_type == LevelItemKind::PLAYER) {
            return Vec2{item.x, item.y};
        }
    }
    return std::nullopt;
}

/// The target planet nearest the start (the one a straight shot aims at).
std::optional<Vec2> target_of(const LevelDocument& document, Vec2 start) {
    std::optional<Vec2> best;
    for (const ItemRecord& item : document.items) {
        if (item.item_type == LevelItemKind::PLANET && item.target) {
            const Vec2 at{item.x, item.y};
            // The strict comparison keeps the earlier of two targets at the same distance, so the
            // aim depends only on the document.
            if (!best || at.distance_to(start) < best->distance_to(start)) {
                best = at;
            }
        }
    }
    return best;
}

/// What a layout item is for the comparison of layouts.
std::string layout_kind(const ItemRecord& item) {
    // The strings are only compared with each other. Both exit kinds give the same one, so layouts
    // that differ just by swapped exits still match.
    switch (item.item_type) {
        case LevelItemKind::PLAYER:
            return "start";
        case LevelItemKind::PLANET:
            if (item.target) {
                return "target";
            }
            return std::find(item.tags.begin(), item.tags.end(), "deadly") != item.tags.end()
                       ? "deadly planet"
                       : "planet";
        case LevelItemKind::BH:
            return item.anti_matter ? "anti-matter" : "black hole";
        case LevelItemKind::OB:
            return "system";
        case LevelItemKind::SGE:
            return "gate";
        case LevelItemKind::SGEX1:
        case LevelItemKind::SGEX2:
            return "exit";
        case LevelItemKind::STAR:
            return "star";
        case LevelItemKind::POWER:
            return "power";
    }
    return "";
}

/// Distance from `p` to the polyline `line` (at least one point).
double polyline_distance(const std::vector<Vec2>& line, Vec2 p) {
    // Starting from the first point covers a line of a single point, for which the loop does not
    // run; an empty line would make front() invalid.
    double best = line.front().distance_to(p);
    for (std::size_t i = 1; i < line.size(); ++i) {
        const Vec2 a = line[i - 1];
        const Vec2 d = line[i] - a;
        const float len2 = d.length_squared();
        // The projection is held to the segment's ends: with a = (0, 0), d = (10, 0) and p = (15,
        // 0), 150 / 100 = 1.5 becomes 1, and the distance is 5. A segment of zero length is
        // measured from its first point.
        const float t = len2 > 0.0f ? std::clamp((p - a).dot(d) / len2, 0.0f, 1.0f) : 0.0f;
        best = std::min(best, static_cast<double>((a + d * t).distance_to(p)));
    }
    return best;
}

/// One flight with its whole path (and the drawing at the release), as `fly` flies it.
std::optional<FlightResult> fly_whole(const Level::Factory& level, const Launch& launch,
                                      const std::string& craft) {
    // The craft must be the one the solver flew, or this flight would not repeat the outcome
    // measured in the batch.
    FlightOptions options;
    options.drag = launch.drag;
    options.wait_ticks = launch.wait_ticks;
    options.craft = craft;
    options.capture_hint = true;
    options.presentation = false;
    FlightRunner runner(level);
    std::string error;
    std::vector<FlightResult> flown = runner.fly_each({options}, error);
    // The error text is dropped here; callers read an empty result as "no flight" and decide for
    // themselves what that means.
    if (flown.empty()) {
        return std::nullopt;
    }
    return std::move(flown.front());
}

/// Whether `other` makes its win another way than `best`: another outcome or star
/// count, a path that strays from the best's, or an end far earlier or later.
bool flies_otherwise(const FlightResult& best, const FlightResult& other) {
    // An end 30 ticks earlier or later still counts as the same way; 31 does not.
    if (best.outcome != other.outcome || best.stars != other.stars ||
        std::llabs(best.ticks - other.ticks) > SAME_LENGTH_TICKS) {
        return true;
    }
    // Points are compared at equal indexes, not by the shape of the curve, so a craft on the same
    // curve that lags more than 24 units behind flies otherwise. Only the part both paths have is
    // compared.
    const std::size_t common = std::min(best.path.size(), other.path.size());
    for (std::size_t i = 0; i < common; ++i) {
        if (best.path[i].craft.distance_to(other.path[i].craft) > SAME_PATH) {
            return true;
        }
    }
    return false;
}

/// The size of the 4-connected region of `three[i]` cells (a `side` × `side` square)
/// around the centre cell; `open` when it reaches the square's edge.
std::int64_t region_around_centre(const std::vector<bool>& three, int side, bool& open) {
    const int centre = side / 2;
    open = false;
    // When the centre cell itself lacks three stars there is no region, however many good cells
    // lie around it.
    if (!three[static_cast<std::size_t>(centre * side + centre)]) {
        return 0;
    }
    std::vector<bool> seen(three.size(), false);
    std::vector<std::pair<int, int>> todo = {{centre, centre}};
    // Cells are marked when they are put on the list, not when taken off, so a cell reached from
    // two neighbours is counted once.
    seen[static_cast<std::size_t>(centre * side + centre)] = true;
    std::int64_t count = 0;
    while (!todo.empty()) {
        const auto [x, y] = todo.back();
        todo.pop_back();
        ++count;
        // At the edge the region may go on beyond what was sampled, so the count is then only a
        // lower bound.
        if (x == 0 || y == 0 || x == side - 1 || y == side - 1) {
            open = true;
        }
        const std::pair<int, int> next[] = {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}};
        for (const auto& [nx, ny] : next) {
            if (nx < 0 || ny < 0 || nx >= side || ny >= side) {
                continue;
            }
            const auto i = static_cast<std::size_t>(ny * side + nx);
            if (three[i] && !seen[i]) {
                seen[i] = true;
                todo.emplace_back(nx, ny);
            }
        }
    }
    return count;
}

bool three_stars(const LaunchOutcome& o) {
    return o.evaluated && o.win && o.stars >= 3;
}

}  // namespace

// The ellipse is centred on the middle of the view with half-axes ZOOM_A and ZOOM_B. A start
// exactly on its border counts as outside.
bool LevelLinter::in_zoom_ellipse(Vec2 start) {
    const double dx = (start.x - VIEW_WIDTH / 2.0) / ZOOM_A;
    const double dy = (start.y - VIEW_HEIGHT / 2.0) / ZOOM_B;
    return dx * dx + dy * dy < 1.0;
}

// Doubling the grid's counts makes four times the grid flights for a still level and eight times
// for a moving one. Halving the area step keeps the reach: a reach of 20 goes from 11 cells a side
// at step 4 to 21 at step 2. Ticks cannot be halved, so their window gets wider instead.
LintGrid LintGrid::fine() {
    LintGrid grid;
    grid.still_angles *= 2;
    grid.still_forces *= 2;
    grid.moving_angles *= 2;
    grid.moving_forces *= 2;
    grid.moving_waits *= 2;
    grid.area_step /= 2.0;
    grid.tick_reach *= 2;
    return grid;
}

// An empty return with `error` set means the level could not be measured: it does not build, has
// no start or has no aimer. Later on, a missing best launch or flight returns the lint as far as
// it got, with the remaining figures left unset.
std::optional<LevelLint> LevelLinter::lint(const std::string& key, const LevelDocument& document,
                                           const std::optional<HintDocument>& hint,
                                           const Options& options, std::string& error) {
    // Bodies are built from named templates, so these have to be registered before the first build
    // below.
    register_level_templates();
    const LevelBuildResult built = LevelBuilder::build(document);
    if (!built.ok()) {
        error = built.error;
        return std::nullopt;
    }
    const std::optional<Vec2> start = start_of(document);
    if (!start) {
        error = "the level has no start";
        return std::nullopt;
    }
    const Level::Factory factory = LevelBuilder::make_factory(document);
    const LevelSolver solver(factory, options.craft);
    const std::optional<LaunchSpace> space = solver.launch_space();
    if (!space) {
        error = "the level has no aimer to launch with";
        return std::nullopt;
    }
    LevelLint lint;
    lint.key = key;
    lint.name = document.name.value_or("");
    // A period above zero means the release tick matters; only then are several waits flown and
    // the tick window measured.
    lint.moving = space->period > 0;
    for (LevelMechanics::Mechanic m : LevelMechanics::present(document)) {
        lint.mechanics.emplace_back(LevelMechanics::name(m));
    }
    lint.start_in_zoom_ellipse = in_zoom_ellipse(*start);

    // Every launch of the lint in one batch, so the workers share all of it.
    const LintGrid& grid = options.grid;
    // Zero angles leave the grid block empty, so its shares stay 0 and it offers no best launch.
    // Forces and waits keep their counts because the straight shots use them too.
    const int angles = !options.shares ? 0 : lint.moving ? grid.moving_angles : grid.still_angles;
    const int forces = lint.moving ? grid.moving_forces : grid.still_forces;
    const int waits = lint.moving ? grid.moving_waits : 1;
    const double force_step = (space->limit - space->min_force) / forces;
    // Waits spread over one period, capped at 600 ticks: with 8 waits a period of 240 gives steps
    // of 30, and one of 900 gives 75. The floor of 1 keeps a period shorter than the number of
    // waits from repeating the same wait.
    const std::int64_t wait_step =
        lint.moving ? std::max<std::int64_t>(1, std::min(space->period, MAX_GRID_WAIT) / waits) : 1;
    std::vector<Launch> launches;
    for (int w = 0; w < waits; ++w) {
        for (int i = 0; i < angles; ++i) {
            for (int j = 0; j < forces; ++j) {
                // Angles and forces are taken at the middle of their cells: forces from 10 to 110
                // in 10 cells are flown at 15, 25, up to 105, never at the limits themselves.
                launches.push_back(LevelSolver::launch_at((i + 0.5) * TWO_PI / angles,
                                                          space->min_force + (j + 0.5) * force_step,
                                                          w * wait_step, space->limit));
            }
        }
    }
    const std::size_t grid_end = launches.size();
    // Straight at the target: the drag points away from it.
    const Vec2 target = target_of(document, *start).value_or(Vec2{start->x, 0.0f});
    // Start minus target gives the drag's direction: from (360, 1000) to a target at (360, 300) it
    // is atan2(700, 0), a quarter turn towards larger y, and the craft leaves towards smaller y.
    // Without a target the aim is the point at y = 0 in line with the start.
    const double straight = std::atan2(start->y - target.y, start->x - target.x);
    for (int w = 0; w < waits; ++w) {
        for (int j = 0; j < forces; ++j) {
            launches.push_back(LevelSolver::launch_at(
                straight, space->min_force + (j + 0.5) * force_step, w * wait_step, space->limit));
        }
    }
    const std::size_t straight_end = launches.size();
    // The side is odd, so the middle cell is exactly the hint's own drag.
    const int side = 2 * static_cast<int>(std::lround(grid.area_reach / grid.area_step)) + 1;
    if (hint) {
        // Row by row, x fastest: region_around_centre reads the cells back as y * side + x.
        for (int y = 0; y < side; ++y) {
            for (int x = 0; x < side; ++x) {
                const Vec2 offset{(x - side / 2) * grid.area_step, (y - side / 2) * grid.area_step};
                launches.push_back({hint->drag + offset, hint->wait_ticks});
            }
        }
    }
    const std::size_t area_end = launches.size();
    if (hint && lint.moving) {
        for (std::int64_t k = -grid.tick_reach; k <= grid.tick_reach; ++k) {
            // Waits below zero become 0, so a hint released early gets several equal launches at
            // the front of this block. They stay in, to keep the hint's own tick at index area_end
            // + tick_reach.
            launches.push_back({hint->drag, std::max<std::int64_t>(0, hint->wait_ticks + k)});
        }
    }
    // Outcomes are read by the index of their launch from here on.
    const std::vector<LaunchOutcome> outcomes = solver.evaluate(launches, options.threads, 0);
    lint.flights = static_cast<std::int64_t>(launches.size());

    std::int64_t wins = 0, three = 0, gateless = 0, off_view = 0;
    std::optional<std::size_t> best;
    for (std::size_t i = 0; i < grid_end; ++i) {
        const LaunchOutcome& o = outcomes[i];
        if (!o.win) {
            continue;
        }
        ++wins;
        three += o.stars >= 3 ? 1 : 0;
        gateless += o.gates_entered == 0 ? 1 : 0;
        off_view += o.left_view ? 1 : 0;
        const LaunchOutcome* b = best ? &outcomes[*best] : nullptr;
        // Stars come first, then the lower force: three stars at force 80 beat two at 40, and lose
        // to three at 60. Full ties keep the earlier launch.
        if (!b || o.stars > b->stars || (o.stars == b->stars && o.used_force < b->used_force)) {
            best = i;
        }
    }
    const auto total = static_cast<std::int64_t>(grid_end);
    lint.win_share = share(wins, total);
    lint.three_star_share = share(three, total);
    // This share is of the wins, not of all grid flights.
    lint.off_view_win_share = share(off_view, wins);
    const std::vector<std::string>& m = lint.mechanics;
    // Without gates or without a grid win the share stays unset, which judge() takes as nothing
    // skipped.
    if (std::find(m.begin(), m.end(), "star gate") != m.end() && wins > 0) {
        lint.gate_skip_share = share(gateless, wins);
    }
    std::int64_t straight_wins = 0;
    for (std::size_t i = grid_end; i < straight_end; ++i) {
        straight_wins += outcomes[i].win ? 1 : 0;
    }
    lint.straight_win_share =
        share(straight_wins, static_cast<std::int64_t>(straight_end - grid_end));
    if (hint) {
        std::vector<bool> cells;
        for (std::size_t i = straight_end; i < area_end; ++i) {
            cells.push_back(three_stars(outcomes[i]));
        }
        const std::int64_t count = region_around_centre(cells, side, lint.three_star_area_open);
        // Each cell stands for a square of one step: at step 2, 79 connected cells make 316 square
        // units and pass a minimum of 314, while 78 make 312 and do not.
        lint.three_star_area = static_cast<double>(count) * grid.area_step * grid.area_step;
        if (lint.moving) {
            // The run of 3-star release ticks through the hint's own.
            const auto centre = area_end + static_cast<std::size_t>(grid.tick_reach);
            std::int64_t run = 0;
            if (three_stars(outcomes[centre])) {
                run = 1;
                // The tick block is the last in the batch, so its end is the end of the outcomes;
                // a block added after it would need a recorded end here.
                for (std::size_t i = centre + 1; i < outcomes.size() && three_stars(outcomes[i]);
                     ++i) {
                    ++run;
                }
                // Going back stops where the wait no longer falls, so the repeated zeros count
                // once: a hint at wait 3 can gain at most the ticks 2, 1 and 0.
                for (std::size_t i = centre; i > area_end && three_stars(outcomes[i - 1]) &&
                                             launches[i - 1].wait_ticks < launches[i].wait_ticks;
                     --i) {
                    ++run;
                }
            }
            lint.three_star_ticks = run;
        }
    }

    // The best win: the hint's, or the grid's best when there is no hint.
    std::optional<Launch> best_launch;
    // The hint's launch is used even if it does not win; what follows then compares against
    // whatever that flight did.
    if (hint) {
        best_launch = Launch{hint->drag, hint->wait_ticks};
    } else if (best) {
        best_launch = launches[*best];
    }
    if (!best_launch) {
        return lint;
    }
    const std::optional<FlightResult> flown = fly_whole(factory, *best_launch, options.craft);
    if (!flown) {
        return lint;
    }
    if (hint) {
        lint.hint_inside_view = !flown->left_view;
        if (flown->hint && !flown->hint->line.empty() && !flown->path.empty()) {
            // The drawing's points are relative to its start, so they are shifted into level
            // coordinates before the path is measured against them.
            std::vector<Vec2> preview = {flown->hint->start};
            for (Vec2 p : flown->hint->line) {
                preview.push_back(flown->hint->start + p);
            }
            std::size_t shown = 0;
            // Only the leading stretch counts: the first point that strays ends it, even if the
            // craft returns to the line later. 150 such points of a path of 600 give 0.25.
            while (shown < flown->path.size() &&
                   polyline_distance(preview, flown->path[shown].craft) <= SAME_PATH) {
                ++shown;
            }
            lint.preview_coverage = share(static_cast<std::int64_t>(shown),
                                          static_cast<std::int64_t>(flown->path.size()));
        } else {
            // A hint with no drawing or no path covers nothing, which is a measured 0 and not an
            // unset figure.
            lint.preview_coverage = 0.0;
        }
    }
    // Whether the best win needs what `reduced` lacks; the same reduced layout is flown once.
    std::map<std::string, bool> needed_without;
    auto needs = [&](const LevelDocument& reduced) {
        // The reduced layout's JSON text is the key, so a mechanic and a single item whose removal
        // leaves the same document share one flight.
        const std::string items = reduced.to_json().dump();
        auto known = needed_without.find(items);
        if (known == needed_without.end()) {
            // What cannot be built or flown after the removal counts as needed, so a failure here
            // never marks an item as idle.
            bool needed = true;
            if (LevelBuilder::build(reduced).ok()) {
                const std::optional<FlightResult> other =
                    fly_whole(LevelBuilder::make_factory(reduced), *best_launch, options.craft);
                needed = !other || flies_otherwise(*flown, *other);
            }
            known = needed_without.emplace(items, needed).first;
        }
        return known->second;
    };
    // Which mechanics the best win needs. The gate mechanics take out the same items.
    for (LevelMechanics::Mechanic mechanic : LevelMechanics::present(document)) {
        if (needs(LevelMechanics::without(document, mechanic))) {
            lint.needed.emplace_back(LevelMechanics::name(mechanic));
        }
    }
    // And which items, one at a time: of two black holes, one may be there for nothing.
    for (std::size_t i = 0; i < document.items.size(); ++i) {
        const ItemRecord& item = document.items[i];
        // The start and the targets are not reported as idle, and no flight is spent on leaving
        // them out.
        if (item.item_type == LevelItemKind::PLAYER ||
            (item.item_type == LevelItemKind::PLANET && item.target)) {
            continue;
        }
        LevelDocument reduced = document;
        // Only one item is missing at a time, from a fresh copy. Two items that can each stand in
        // for the other may therefore both be listed as idle, though removing both would change
        // the flight.
        reduced.items.erase(reduced.items.begin() + static_cast<std::ptrdiff_t>(i));
        if (!needs(reduced)) {
            lint.idle.push_back(item.name);
        }
    }
    return lint;
}

// Pairs items of the same kind that stand at most 40 units apart, nearest pairs first, and gives
// the matched part of the larger layout: 3 matches between layouts of 4 and 6 items give 0.5. Two
// empty layouts give 0.
double LevelLinter::layout_similarity(const LevelDocument& a, const LevelDocument& b) {
    struct Pair {
        double distance;
        std::size_t i;
        std::size_t j;
    };
    std::vector<Pair> pairs;
    for (std::size_t i = 0; i < a.items.size(); ++i) {
        for (std::size_t j = 0; j < b.items.size(); ++j) {
            const ItemRecord& p = a.items[i];
            const ItemRecord& q = b.items[j];
            const double d = std::hypot(p.x - q.x, p.y - q.y);
            if (d <= SAME_PLACE && layout_kind(p) == layout_kind(q)) {
                pairs.push_back({d, i, j});
            }
        }
    }
    // A stable sort leaves pairs at equal distance in document order, so the greedy matching below
    // gives the same count on every library.
    std::stable_sort(pairs.begin(), pairs.end(),
                     [](const Pair& x, const Pair& y) { return x.distance < y.distance; });
    std::vector<bool> used_a(a.items.size(), false);
    std::vector<bool> used_b(b.items.size(), false);
    std::int64_t matched = 0;
    for (const Pair& p : pairs) {
        // Each item is used up by its nearest free partner, so a cluster in one layout cannot
        // match a single item of the other several times.
        if (!used_a[p.i] && !used_b[p.j]) {
            used_a[p.i] = used_b[p.j] = true;
            ++matched;
        }
    }
    return share(matched, static_cast<std::int64_t>(std::max(a.items.size(), b.items.size())));
}

// `keys` runs parallel to `documents`, and `self` must be a valid index into them. The level is
// left out by index, so an identical copy elsewhere in the list is still found.
void LevelLinter::find_nearest(LevelLint& lint, std::size_t self,
                               const std::vector<LevelDocument>& documents,
                               const std::vector<std::string>& keys) {
    lint.nearest.clear();
    lint.similarity = 0.0;
    for (std::size_t j = 0; j < documents.size() && j < keys.size(); ++j) {
        if (j == self) {
            continue;
        }
        const double s = layout_similarity(documents[self], documents[j]);
        // The first other level is taken even at similarity 0, so `nearest` is empty only when
        // there is nothing to compare with. Equals keep the earlier one.
        if (lint.nearest.empty() || s > lint.similarity) {
            lint.nearest = keys[j];
            lint.similarity = s;
        }
    }
}

// Clears `fails` before judging, so it can be repeated on the same lint, but entries a caller
// added afterwards are lost by another call.
void LevelLinter::judge(LevelLint& lint, std::int64_t play_index,
                        const LevelLintThresholds& thresholds) {
    lint.fails.clear();
    auto fail = [&](bool failed, const char* name) {
        if (failed) {
            lint.fails.emplace_back(name);
        }
    };
    // An unset area counts as 0, so a level linted without a hint fails this under the shipped
    // minimum.
    fail(lint.three_star_area.value_or(0.0) < thresholds.min_three_star_area, "three_star_area");
    fail(lint.moving && lint.three_star_ticks.value_or(0) < thresholds.min_three_star_ticks,
         "three_star_ticks");
    // Both must hold: with 6 exempt levels, indexes 0 to 5 may be won straight, and index 6 is the
    // first held to it.
    fail(lint.straight_win_share >= thresholds.straight_shot_share &&
             play_index >= thresholds.straight_shot_levels,
         "straight_shot");
    fail(lint.gate_skip_share.value_or(0.0) > thresholds.max_gate_skip_share, "gate_skip");
    // Unset fails here, unlike the gate share above: without a flown hint nothing shows that it
    // stays in view.
    fail(!lint.hint_inside_view.value_or(false), "hint_inside_view");
    fail(!lint.start_in_zoom_ellipse, "start_in_zoom_ellipse");
    fail(lint.similarity > thresholds.max_layout_similarity, "similarity");
}

Json LevelLint::to_json() const {
    // Figures that were not measured become null, so a reader can tell them from a measured 0 or
    // false.
    auto optional = [](const auto& v) { return v ? Json(*v) : Json(nullptr); };
    return {{"level", key},
            {"name", name},
            {"moving", moving},
            {"flights", flights},
            {"win_share", win_share},
            {"three_star_share", three_star_share},
            {"three_star_area", optional(three_star_area)},
            {"three_star_area_open", three_star_area_open},
            {"three_star_ticks", optional(three_star_ticks)},
            {"straight_win_share", straight_win_share},
            {"gate_skip_share", optional(gate_skip_share)},
            {"off_view_win_share", off_view_win_share},
            {"hint_inside_view", optional(hint_inside_view)},
            {"preview_coverage", optional(preview_coverage)},
            {"start_in_zoom_ellipse", start_in_zoom_ellipse},
            {"nearest", nearest.empty() ? Json(nullptr) : Json(nearest)},
            {"similarity", similarity},
            {"mechanics", mechanics},
            {"needed", needed},
            {"idle", idle},
            {"fails", fails}};
}

}  // namespace kv
