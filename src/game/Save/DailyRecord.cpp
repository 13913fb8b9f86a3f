/*
 * Keeps the daily puzzle's record in the game state's JSON: one day's level and hint, the best
 * stars per date, and the running streak. A date yields a text key, a seed and a difficulty, and
 * the cached level is accepted when all three match. Reads go through helpers that treat a missing
 * or wrongly typed value as absent; cache and record_win do the writing.
 */
#include "game/Save/DailyRecord.h"

#include <algorithm>
#include <cstdio>

#include "game/Save/GameState.h"

namespace kv {

namespace {

/// Days from 1970-01-01 of a proleptic Gregorian date (H. Hinnant's days_from_civil).
std::int64_t days_from_civil(std::int64_t y, unsigned m, unsigned d) {
    // Years are counted from March, which puts the leap day last. For 2024-03-01: era 5, yoe 24,
    // doy 0, doe 24 × 365 + 6 = 8766, so the result is 5 × 146097 + 8766 − 719468 = 19783.
    y -= m <= 2 ? 1 : 0;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

const Json* member(const Json* object, const char* key) {
    if (!object) {
        return nullptr;
    }
    const auto it = object->find(key);
    return it == object->end() ? nullptr : &*it;
}

std::int64_t whole(const Json* value) {
    return value && value->is_number() ? static_cast<std::int64_t>(value->get<double>()) : 0;
}

std::string text(const Json* value) {
    return value && value->is_string() ? value->get<std::string>() : std::string();
}

}  // namespace

std::string DailyRecord::day_key(const DateTime& date) {
    char key[16];
    std::snprintf(key, sizeof key, "%04d-%02d-%02d", date.year, date.month, date.day);
    return key;
}

std::uint64_t DailyRecord::seed_for(const DateTime& date) {
    // The date's digits as one number: 2024-03-01 gives 20240301.
    return static_cast<std::uint64_t>(date.year) * 10000u +
           static_cast<std::uint64_t>(date.month) * 100u + static_cast<std::uint64_t>(date.day);
}

int DailyRecord::difficulty_for(const DateTime& date) {
    // weekday counts from Sunday (0), as the C library's does.
    return date.weekday == 0 ? 7 : std::clamp(date.weekday, 1, 6);
}

std::optional<std::int64_t> DailyRecord::day_number(const std::string& day) {
    int y = 0;
    unsigned m = 0;
    unsigned d = 0;
    char tail = 0;
    // Exactly three fields must be read: a fourth means a stray character after the day.
    if (day.size() != 10 || std::sscanf(day.c_str(), "%4d-%2u-%2u%c", &y, &m, &d, &tail) != 3 ||
        m < 1 || m > 12 || d < 1 || d > 31) {
        return std::nullopt;
    }
    return days_from_civil(y, m, d);
}

std::optional<DailyRecord::Cached> DailyRecord::cached(const DateTime& date) const {
    const Json* daily = state_.find_daily();
    if (text(member(daily, "day")) != day_key(date) ||
        whole(member(daily, "seed")) != static_cast<std::int64_t>(seed_for(date)) ||
        whole(member(daily, "difficulty")) != difficulty_for(date)) {
        return std::nullopt;
    }
    Cached found{text(member(daily, "level")), text(member(daily, "hint"))};
    if (found.level.empty() || found.hint.empty()) {
        return std::nullopt;
    }
    return found;
}

void DailyRecord::cache(const DateTime& date, const std::string& level, const std::string& hint) {
    Json& daily = state_.get_daily();
    // These five keys alone are replaced, so the best stars and the streak in the same object
    // survive.
    daily["day"] = day_key(date);
    daily["seed"] = seed_for(date);
    daily["difficulty"] = difficulty_for(date);
    daily["level"] = level;
    daily["hint"] = hint;
}

int DailyRecord::best_stars(const DateTime& date) const {
    const Json* best = member(state_.find_daily(), "best");
    if (!best || !best->is_object()) {
        return 0;
    }
    return static_cast<int>(
        std::clamp<std::int64_t>(whole(member(best, day_key(date).c_str())), 0, 3));
}

int DailyRecord::streak(const DateTime& today) const {
    const Json* daily = state_.find_daily();
    const std::optional<std::int64_t> last = day_number(text(member(daily, "last_won")));
    const std::optional<std::int64_t> now = day_number(day_key(today));
    // After a win on day 19783 the streak holds on 19783 and 19784; from 19785 on, or on a date
    // before the win, it is 0.
    if (!last || !now || *now - *last > 1 || *now < *last) {
        return 0;
    }
    return static_cast<int>(std::max<std::int64_t>(whole(member(daily, "streak")), 1));
}

void DailyRecord::record_win(const DateTime& date, int stars) {
    const std::string day = day_key(date);
    // Read before the writes below, because the streak and the same-day test need the old
    // last_won. After a gap `running` is 0 and becomes 1; on the day after a win 4 becomes 5, and
    // a second win that day leaves 5. A repeat can raise the day's stars but not lower them.
    const int before = best_stars(date);
    const int running = streak(date);
    const bool won_today_already = text(member(state_.find_daily(), "last_won")) == day;
    Json& daily = state_.get_daily();
    Json& best = daily["best"];
    if (!best.is_object()) {
        best = Json::object();
    }
    best[day] = std::max(before, std::clamp(stars, 1, 3));
    daily["streak"] = won_today_already ? running : running + 1;
    daily["last_won"] = day;
}

}  // namespace kv
