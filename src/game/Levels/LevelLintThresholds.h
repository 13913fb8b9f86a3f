#pragma once

#include <cstdint>

namespace kv {

/// What a shipped level is held to, as one named set: the level linter judges
/// every level by it, and a level generator checks its levels against the same
/// numbers. Shares are of flights on the linter's grid.
struct LevelLintThresholds {
    /// The 3-star drags around the hint cover at least this many square units of
    /// drag (a 10-unit disc), so a player can repeat the shot.
    double min_three_star_area = 314.0;
    /// In a level where something moves, the hint's drag keeps three stars over at
    /// least this many consecutive release ticks.
    std::int64_t min_three_star_ticks = 20;
    /// A straight shot (aimed at the target) that wins at this share of forces or
    /// more solves the level without its mechanics ...
    double straight_shot_share = 0.5;
    /// ... which only this many levels may allow: the first ones of play.
    int straight_shot_levels = 6;
    /// A level with gates is won through them: at most this share of its wins skip
    /// every gate.
    double max_gate_skip_share = 0.10;
    /// Two levels with more than this share of their items in the same places are
    /// near duplicates.
    double max_layout_similarity = 0.5;
    // Always held: the hint's flight stays inside the 720 × 1280 view, and the start
    // lies inside the aiming zoom's ellipse (so the view does not zoom out at rest).

    /// The set the shipped levels are held to.
    static constexpr LevelLintThresholds shipped() { return {}; }
};

}  // namespace kv
