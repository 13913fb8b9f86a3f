#pragma once

#include <memory>
#include <string>

#include "engine/core/Clock.h"
#include "game/Global/Screen.h"

namespace kv {

class DailyLevelMaker;

/// The Daily screen "UI/Daily": the level of the player's local date, the same for
/// every player that day, harder as the week goes on (Monday 1 to Sunday 7). It shows
/// the date and the day's difficulty, the best stars won on it and the streak of days
/// won. The level is made once a day, off the frame (DailyLevelMaker) with a progress
/// bar, and cached in the save; `PlayBtn` plays it once it is there. At local midnight
/// the screen moves on to the next day's level by itself. Back (or `HomeBtn`) goes home.
class Daily : public Screen {
  public:
    Daily();
    ~Daily() override;

    /// The day shown ("YYYY-MM-DD").
    const std::string& shown_day() const { return day_; }
    /// True while the day's level is being made.
    bool is_making() const { return maker_ != nullptr; }

    bool on_back_request() override;
    void _ready() override;
    void _process(double delta) override;

  private:
    /// Shows `today`: its cached level, or starts making it.
    void open_day(const DateTime& today);
    void update_texts();
    void on_play();
    void go_home();

    DateTime date_;
    std::string day_;
    std::unique_ptr<DailyLevelMaker> maker_;
    bool ready_ = false;
    bool leaving_ = false;
};

}  // namespace kv
