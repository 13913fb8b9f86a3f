// The Daily level's record in the save: days, seeds, the streak, and saves from
// before the record existed.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "game/Save/DailyRecord.h"
#include "game/Save/GameState.h"

namespace kv {
namespace {

// Noon of the given date. The weekday runs from 0 for Sunday to 6 for Saturday and is passed by
// hand, so it has to be kept in step with the date.
DateTime day(int year, int month, int d, int weekday) {
    return {year, month, d, weekday, 12, 0, 0};
}

struct DailyRecordTest : ::testing::Test {
    ~DailyRecordTest() override { std::filesystem::remove_all(dir); }
    // Every state built from these options uses the same folder, so a second GameState plays the
    // part of a restart.
    SaveOptions options() const {
        SaveOptions o;
        o.data_dir = dir.string();
        return o;
    }
    /// Writes `state` as the save file, as an older game would have.
    void write_save(const std::string& state) {
        // Needed because the file is written before any GameState has had a chance to create the
        // folder.
        std::filesystem::create_directories(dir);
        std::ofstream(dir / "snapshot.save") << state << "\n";
    }
    // The process id and the test name keep tests that run side by side out of each other's
    // folder.
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("kelvora-daily-" + std::to_string(::getpid()) + "-" +
                                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
};

TEST_F(DailyRecordTest, TheDayGivesTheSeedAndTheWeekdayTheDifficulty) {
    EXPECT_EQ(DailyRecord::day_key(day(2027, 1, 4, 1)), "2027-01-04");
    // The digits of the date read as one number: 2027 * 10000 + 1 * 100 + 4.
    EXPECT_EQ(DailyRecord::seed_for(day(2027, 1, 4, 1)), 20270104u);
    EXPECT_EQ(DailyRecord::difficulty_for(day(2027, 1, 4, 1)), 1);   // Monday
    EXPECT_EQ(DailyRecord::difficulty_for(day(2027, 1, 9, 6)), 6);   // Saturday
    // Sunday is weekday 0 but the hardest day, so it maps to 7 and not to its own number.
    EXPECT_EQ(DailyRecord::difficulty_for(day(2027, 1, 10, 0)), 7);  // Sunday
    EXPECT_EQ(DailyRecord::day_number("1970-01-01"), 0);
    EXPECT_EQ(*DailyRecord::day_number("2027-01-01") - *DailyRecord::day_number("2026-12-31"), 1);
    // 2024 is a leap year, so 29 February lies between the two dates.
    EXPECT_EQ(*DailyRecord::day_number("2024-03-01") - *DailyRecord::day_number("2024-02-28"), 2);
    // The form is strict: a month without its zero, a month 13 and text after the date are all
    // refused.
    for (const char* bad : {"", "2027-1-04", "2027-13-01", "2027-01-04x", "yesterday"}) {
        EXPECT_FALSE(DailyRecord::day_number(bad)) << bad;
    }
}

TEST_F(DailyRecordTest, TheStreakCountsDaysWonInARowAcrossMonthsAndBreaksOnAMissedDay) {
    GameState state(options());
    DailyRecord record(state);
    EXPECT_EQ(record.streak(day(2026, 12, 30, 3)), 0);
    record.record_win(day(2026, 12, 30, 3), 1);
    record.record_win(day(2026, 12, 31, 4), 2);
    record.record_win(day(2026, 12, 31, 4), 1);  // again the same day: no second count
    record.record_win(day(2027, 1, 1, 5), 3);
    EXPECT_EQ(record.streak(day(2027, 1, 1, 5)), 3);
    // The last win is on 1 January. One day later the streak of 3 still stands, as that day can
    // yet be won; two days later there is a gap and it reads 0.
    EXPECT_EQ(record.streak(day(2027, 1, 2, 6)), 3) << "today's not won yet: still alive";
    EXPECT_EQ(record.streak(day(2027, 1, 3, 0)), 0) << "a day missed";
    EXPECT_EQ(record.best_stars(day(2026, 12, 31, 4)), 2) << "the best is kept";
    EXPECT_EQ(record.best_stars(day(2027, 1, 2, 6)), 0);
    // A win after a gap starts again at 1.
    record.record_win(day(2027, 1, 3, 0), 2);
    EXPECT_EQ(record.streak(day(2027, 1, 3, 0)), 1);
}

TEST_F(DailyRecordTest, ASaveWithoutTheRecordOpensUnchangedAndOneWithAGarbledRecordReadsAsNone) {
    write_save(R"({"__v__":1,"balance":42,"active_level":"3","sounds":false})");
    {
        GameState state(options());
        ASSERT_TRUE(state.read_game_state());
        EXPECT_EQ(state.get_balance(), 42.0);
        EXPECT_EQ(state.get_active_level(), "3");
        EXPECT_FALSE(state.get_sounds());
        const DailyRecord record(state);
        EXPECT_EQ(record.best_stars(day(2027, 1, 4, 1)), 0);
        EXPECT_EQ(record.streak(day(2027, 1, 4, 1)), 0);
        EXPECT_FALSE(record.cached(day(2027, 1, 4, 1)));
        EXPECT_FALSE(state.state().contains("daily")) << "reading adds nothing";
    }
    // Three kinds of damage: text in place of the object, fields of the wrong type, and a matching
    // day whose stars are text, whose level is empty and whose hint is a number.
    for (const char* daily :
         {R"("daily":"yes")", R"("daily":{"best":5,"streak":"x","last_won":7,"day":[]})",
          R"("daily":{"best":{"2027-01-04":"3"},"day":"2027-01-04","seed":20270104,)"
          R"("difficulty":1,"level":"","hint":5})"}) {
        write_save(std::string(R"({"__v__":1,"balance":42,)") + daily + "}");
        GameState state(options());
        // Damage in this one part must not cost the player the rest of the save.
        ASSERT_TRUE(state.read_game_state()) << daily;
        DailyRecord record(state);
        EXPECT_EQ(record.best_stars(day(2027, 1, 4, 1)), 0) << daily;
        EXPECT_EQ(record.streak(day(2027, 1, 4, 1)), 0) << daily;
        EXPECT_FALSE(record.cached(day(2027, 1, 4, 1))) << daily;
        // A win has to replace the damaged fields, not trip over them.
        record.record_win(day(2027, 1, 4, 1), 2);
        EXPECT_EQ(record.best_stars(day(2027, 1, 4, 1)), 2) << daily;
        EXPECT_EQ(record.streak(day(2027, 1, 4, 1)), 1) << daily;
    }
}

TEST_F(DailyRecordTest, TheCachedLevelIsKeptAcrossARestartForItsOwnDayOnly) {
    {
        GameState state(options());
        DailyRecord(state).cache(day(2027, 1, 4, 1), "{level}", "{hint}");
        // The cache call changes the record in memory; without this save the state below would
        // find nothing.
        ASSERT_TRUE(state.save_game_state());
    }
    GameState state(options());
    ASSERT_TRUE(state.read_game_state());
    const DailyRecord record(state);
    const std::optional<DailyRecord::Cached> cached = record.cached(day(2027, 1, 4, 1));
    ASSERT_TRUE(cached);
    EXPECT_EQ(cached->level, "{level}");
    EXPECT_EQ(cached->hint, "{hint}");
    // One day later the stored level no longer counts, although it is still in the save.
    EXPECT_FALSE(record.cached(day(2027, 1, 5, 2)));
}

}  // namespace
}  // namespace kv
