#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/io/Json.h"
#include "game/Documents/HintDocument.h"
#include "game/Documents/LevelDocument.h"
#include "game/Levels/LevelLintThresholds.h"
#include "game/Levels/LevelSolver.h"

namespace kv {

/// How finely the linter samples a level's launches.
struct LintGrid {
    /// Drag directions and shaped drag lengths (forces) of the win-share grid, and its
    /// release ticks over one period when something moves.
    int still_angles = 48;
    int still_forces = 8;
    int moving_angles = 28;
    int moving_forces = 6;
    int moving_waits = 5;
    /// The window of drags around the hint (± `area_reach` units, every `area_step`)
    /// whose 3-star part around the hint is its 3-star area.
    double area_reach = 16.0;
    double area_step = 2.0;
    /// Release ticks tried on each side of the hint's.
    std::int64_t tick_reach = 30;

    /// The default grid: cheap enough for every level in a few seconds each.
    static LintGrid coarse() { return {}; }
    /// Twice as fine on every axis, for the levels table by hand.
    static LintGrid fine();
};

/// What the linter measured of one level (shares of flights on its grid; figures
/// that need a hint or a gate are empty without one).
struct LevelLint {
    std::string key;
    std::string name;
    /// Something moves: release ticks are part of the grid.
    bool moving = false;
    std::int64_t flights = 0;
    double win_share = 0.0;
    double three_star_share = 0.0;
    /// Square units of drag around the hint's that keep three stars (connected to it).
    std::optional<double> three_star_area;
    /// The 3-star region reached the edge of the sampled window: the area is at least this.
    bool three_star_area_open = false;
    /// Moving levels: consecutive release ticks, the hint's among them, that keep three stars.
    std::optional<std::int64_t> three_star_ticks;
    /// Share of the forces (and release ticks) that win when aimed straight at the target.
    double straight_win_share = 0.0;
    /// Gate levels: share of the wins that go through no gate.
    std::optional<double> gate_skip_share;
    /// Share of the wins whose craft leaves the 720 × 1280 view on the way.
    double off_view_win_share = 0.0;
    /// The hint's flight stays inside the view.
    std::optional<bool> hint_inside_view;
    /// Share of the hint's flight (from the release on) that the aimer's drawn path shows.
    std::optional<double> preview_coverage;
    bool start_in_zoom_ellipse = true;
    /// The most alike other level by layout, and how alike (0 to 1).
    std::string nearest;
    double similarity = 0.0;
    std::vector<std::string> mechanics;
    /// The mechanics whose items, taken out, change whether or how the best win is made.
    std::vector<std::string> needed;
    /// The items (by name, the start and the targets aside) that, taken out one at a
    /// time, leave the best win as it was.
    std::vector<std::string> idle;
    /// The thresholds this level fails (names as in `to_json`).
    std::vector<std::string> fails;

    Json to_json() const;
};

/// Measures a level document the way a puzzle designer would try it, by flying
/// launches through the real flight code (in up to `threads` worker processes):
/// win shares on a grid, the repeatability of the hint's three stars, whether a
/// straight shot or a way round the gates wins, whether wins leave the view, how
/// much of the hint's flight the preview shows, and which mechanics the best win
/// needs. `nearest` and `judge` compare levels and hold them to the thresholds.
class LevelLinter {
  public:
    struct Options {
        LintGrid grid = LintGrid::coarse();
        int threads = 1;
        std::string craft = "Default";
        /// Fly the win-share grid. A caller that has just solved the level has its
        /// shares already (the solver's sample is the same grid) and can skip it; the
        /// shares, and the figures of the grid's wins, then stay 0.
        bool shares = true;
    };

    /// The view the levels are laid out for, and the aiming zoom's ellipse in it
    /// (semi-axes 0.8 × half the view, about its centre).
    static constexpr double VIEW_WIDTH = 720.0;
    static constexpr double VIEW_HEIGHT = 1280.0;
    static constexpr double ZOOM_A = 288.0;
    static constexpr double ZOOM_B = 512.0;

    /// Whether a start at `start` lies inside that ellipse (the view stays at zoom 1
    /// while the player aims from it).
    static bool in_zoom_ellipse(Vec2 start);

    /// Lints `document` (named `key`), around `hint` when it has one; a level that
    /// does not build gives nullopt with `error`.
    static std::optional<LevelLint> lint(const std::string& key, const LevelDocument& document,
                                         const std::optional<HintDocument>& hint,
                                         const Options& options, std::string& error);

    /// How alike two layouts are, 0 to 1: the share of items (the start included) of
    /// the larger one that have an item of the same kind within 40 units in the other.
    static double layout_similarity(const LevelDocument& a, const LevelDocument& b);
    /// Sets `lint`'s `nearest` (a key of `keys`) and `similarity`: the most alike of
    /// `documents` other than its own, the one at `self`.
    static void find_nearest(LevelLint& lint, std::size_t self,
                             const std::vector<LevelDocument>& documents,
                             const std::vector<std::string>& keys);
    /// Fills `fails` from the figures; `play_index` is the level's place in the order of
    /// play (0 for the first), which decides whether it may be won by a straight shot.
    static void judge(LevelLint& lint, std::int64_t play_index,
                      const LevelLintThresholds& thresholds = LevelLintThresholds::shipped());
};

}  // namespace kv
