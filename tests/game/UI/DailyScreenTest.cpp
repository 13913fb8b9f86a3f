// The Daily screen on a fake clock: the day's level is made once and cached, plays
// like a built-in level with its own record, and midnight brings the next day's.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/ui/Label.h"
#include "engine/ui/TextureButton.h"
#include "game/Levels/Daily.h"
#include "game/Levels/DailyLevel.h"
#include "game/Levels/MechanicIntros.h"
#include "game/Save/DailyRecord.h"
#include "game/UI/MenuFixture.h"
#include "support/ReadFile.h"

namespace kv {
namespace {

using test::read_file;
const std::string& GENERATED = test::GENERATED_LEVELS;

// Sunday 24 January 2027, a minute before midnight, the Monday after and the Saturday before.
const DateTime SUNDAY{2027, 1, 24, 0, 23, 59, 0};
const DateTime MONDAY{2027, 1, 25, 1, 0, 0, 1};
const DateTime SATURDAY{2027, 1, 23, 6, 20, 0, 0};

struct DailyScreen : test::MenuFixture {
    void prepare_store() override {
        clock.set_local_datetime(SUNDAY);
        // This player has met every mechanic: no intro card holds the level.
        for (const IntroCard::Page& page : MechanicIntros::pages()) {
            state().mark_intro_seen(page.key);
        }
        DailyRecord record(state());
        record.record_win(SATURDAY, 2);
        // Sunday's level was made earlier today (the generator wrote these bytes).
        record.cache(SUNDAY, read_file(GENERATED + "20270124-7.json"),
                     read_file(GENERATED + "20270124-7.hint.json"));
        state().save_game_state();
    }
    Daily* screen() { return dynamic_cast<Daily*>(ui->current_scene.get()); }
    std::string label(const std::string& name) {
        auto* l = screen() ? screen()->get_node_as<Label>(NodePath(name)) : nullptr;
        return l ? l->get_text() : "(none)";
    }
    void open_daily() {
        tap_node("/root/Main/Home/Menu/Daily");
        seconds(0.5);
        ASSERT_NE(screen(), nullptr);
    }
};

TEST_F(DailyScreen, PlaysTheCachedLevelRecordsTheWinAndRollsOverAtMidnightKeepingTheStreak) {
    open_daily();
    EXPECT_EQ(screen()->shown_day(), "2027-01-24");
    EXPECT_FALSE(screen()->is_making()) << "the cached level is not made again";
    EXPECT_EQ(label("Streak"), "Streak: 1 day");
    EXPECT_EQ(label("Best"), "Not won yet today");

    tap_node("/root/Main/Daily/PlayBtn");
    frames(3);
    auto* level = dynamic_cast<DailyLevel*>(ui->current_scene.get());
    ASSERT_NE(level, nullptr);
    ASSERT_NE(level->shared_document(), nullptr) << "a shared picture carries the level";
    const double before = state().get_balance();
    level->win(0.0, 1000.0);
    seconds(3);
    EXPECT_EQ(state().get_balance(), before + 30.0) << "three stars pay like a built-in level";
    const Json daily = saved()["daily"];
    EXPECT_EQ(daily["best"]["2027-01-24"], 3);
    EXPECT_EQ(daily["streak"], 2);
    EXPECT_EQ(state().get_active_level(), "0") << "the built-in progress is not touched";
    EXPECT_TRUE(state().get_accomplished_levels().empty());

    ui->back_to_home(false);
    frames(3);
    open_daily();
    EXPECT_EQ(label("Best"), "Best today: 3 stars");
    EXPECT_EQ(label("Streak"), "Streak: 2 days");

    clock.set_local_datetime(MONDAY);
    frame();
    EXPECT_EQ(screen()->shown_day(), "2027-01-25");
    EXPECT_TRUE(screen()->is_making());
    EXPECT_EQ(label("Streak"), "Streak: 2 days") << "yesterday was won: the streak lives";
    EXPECT_EQ(label("Best"), "Not won yet today");
    // The worker makes Monday's level while the frames go on.
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::minutes(3);
    while (screen()->is_making() && std::chrono::steady_clock::now() < give_up) {
        frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_FALSE(screen()->is_making());
    EXPECT_EQ(label("Status"), "Today's level is ready");
    const std::optional<DailyRecord::Cached> made = DailyRecord(state()).cached(MONDAY);
    ASSERT_TRUE(made);
    EXPECT_EQ(made->level, read_file(GENERATED + "20270125-1.json"))
        << "made off the frame, the same bytes as the generator's";
    EXPECT_EQ(made->hint, read_file(GENERATED + "20270125-1.hint.json"));
    EXPECT_EQ(saved()["daily"]["day"], "2027-01-25") << "cached in the save";
}

}  // namespace
}  // namespace kv
