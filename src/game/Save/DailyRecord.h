#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/Clock.h"

namespace kv {

class GameState;

/// The Daily level's part of the save, the object "daily":
///
/// - "day", "seed", "difficulty", "level", "hint": the level of the day last made,
///   cached so it is made once (the document's and the hint's text, as written);
/// - "best": day ("YYYY-MM-DD") → the best stars won on that day's level;
/// - "streak", "last_won": days in a row with a won Daily level, up to "last_won".
///
/// A save without the object, or with values of the wrong kind, reads as a player who
/// never played a Daily level. The day is the player's local date (through Clock), so
/// every player gets the same level on the same date.
class DailyRecord {
  public:
    explicit DailyRecord(GameState& state) : state_(state) {}

    /// "2027-01-04".
    static std::string day_key(const DateTime& date);
    /// The level's seed: the date's digits, 20270104.
    static std::uint64_t seed_for(const DateTime& date);
    /// The week's rhythm: Monday 1 (the easiest) to Sunday 7 (the hardest).
    static int difficulty_for(const DateTime& date);
    /// Days since 1970-01-01 of a "YYYY-MM-DD" key; nullopt for anything else.
    static std::optional<std::int64_t> day_number(const std::string& day);

    struct Cached {
        std::string level;
        std::string hint;
    };
    /// The cached level of `day`, when it is that day's (same seed and difficulty).
    std::optional<Cached> cached(const DateTime& date) const;
    /// Keeps `level` and `hint` as the level of `date` (no save).
    void cache(const DateTime& date, const std::string& level, const std::string& hint);

    /// Best stars won on the level of `date` (0: not won).
    int best_stars(const DateTime& date) const;
    /// Days in a row won up to `today`, or up to yesterday while today's is not won yet.
    int streak(const DateTime& today) const;
    /// A win with `stars` on the level of `date`: keeps the best and extends the streak (no save).
    void record_win(const DateTime& date, int stars);

  private:
    GameState& state_;
};

}  // namespace kv
