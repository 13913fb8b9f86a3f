/*
 * Shows the level of one local date and starts it on request. The constructor builds the controls,
 * _ready connects them and opens today, and _process then watches both the date and the running
 * maker. A finished level goes into the save, and on_play reads it back from there, not from the
 * maker. Two fields tell the state: maker_ set means the level is being made, ready_ means it is
 * cached, and neither means that making it failed. leaving_ guards against a second screen switch.
 */
#include "game/Levels/Daily.h"

#include "engine/render/Starfield.h"
#include "engine/ui/Label.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/TextureButton.h"
#include "game/Documents/LevelDocumentReader.h"
#include "game/Global/Global.h"
#include "game/Global/UIHandler.h"
#include "game/Global/UITheme.h"
#include "game/Levels/DailyLevel.h"
#include "game/Levels/DailyLevelMaker.h"
#include "game/Levels/LevelBuilder.h"
#include "game/Save/DailyRecord.h"
#include "game/UI/ButtonArt.h"
#include "game/UI/Layout.h"
#include "game/UI/UIButtons.h"

namespace kv {

namespace {

// Each row has a child's name, its anchors as fractions of the parent, and the offsets from them
// in the order left, top, right, bottom. Title spans the width with 40 units free on both sides;
// PlayBtn is 240 units square, from 60 above the middle to 180 below it. The names must match the
// children made in the constructor.
constexpr LayoutElement LAYOUT[] = {
    {"HomeBtn", {0, 0, 0, 0}, {24, 24, 134, 134}},
    {"Title", {0, 0, 1, 0}, {40, 150, -40, 260}},
    {"Date", {0, 0, 1, 0}, {40, 270, -40, 320}},
    {"Rhythm", {0, 0, 1, 0}, {40, 330, -40, 380}},
    {"Status", {0, 0.5f, 1, 0.5f}, {40, -190, -40, -140}},
    {"Progress", {0.5f, 0.5f, 0.5f, 0.5f}, {-220, -120, 220, -90}},
    {"PlayBtn", {0.5f, 0.5f, 0.5f, 0.5f}, {-120, -60, 120, 180}},
    {"Best", {0, 1, 1, 1}, {40, -330, -40, -280}},
    {"Streak", {0, 1, 1, 1}, {40, -270, -40, -220}},
};

const char* const WEEKDAYS[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                "Thursday", "Friday", "Saturday"};
const char* const MONTHS[] = {"January",   "February", "March",    "April",
                              "May",       "June",     "July",     "August",
                              "September", "October",  "November", "December"};

// The size is set after the style so that it wins over the style's own: the title style has 64,
// but the screen's title asks for 96.
Label* text(Control& parent, const char* name, const TextStyle& style, float size) {
    auto* label = parent.make_child<Label>(name, "");
    label->set_style(style);
    label->set_font_size(size);
    return label;
}

// Weekdays count from Sunday as 0 and months from January as 1. Adding 7 after the first remainder
// keeps a negative weekday inside the table: -1 gives 6, Saturday. Month 12 gives index 11,
// December.
std::string long_date(const DateTime& d) {
    return std::string(WEEKDAYS[(d.weekday % 7 + 7) % 7]) + " " + std::to_string(d.day) + " " +
           MONTHS[(d.month - 1 + 12) % 12] + " " + std::to_string(d.year);
}

}  // namespace

Daily::Daily() : Screen("Daily") {
    const UITheme& theme = UITheme::get();
    make_child<Starfield>("Backdrop");
    auto* home = make_child<TextureButton>("HomeBtn");
    ButtonArt::dress(*home, "ui/home");
    text(*this, "Title", theme.title, 96.0f)->set_text("Daily");
    text(*this, "Date", theme.heading, 36.0f);
    text(*this, "Rhythm", theme.caption, 28.0f);
    text(*this, "Status", theme.body, 32.0f);
    auto* progress = make_child<ProgressBar>("Progress");
    // The maker reports 0 to 1, so its progress can go into the bar unscaled.
    progress->set_max(1.0);
    ButtonArt::dress(*make_child<TextureButton>("PlayBtn"), "ui/play");
    text(*this, "Best", theme.heading, 36.0f);
    text(*this, "Streak", theme.body, 32.0f);
    // Comes last, when all the children named in the table exist.
    Layout::apply(*this, LAYOUT);
}

Daily::~Daily() = default;

void Daily::_ready() {
    Screen::_ready();
    auto& home = get_node<BaseButton>("HomeBtn");
    UIButtons::on_press(
        home, *this, [this] { go_home(); }, true);
    auto& play = get_node<BaseButton>("PlayBtn");
    UIButtons::on_press(play, *this, [this] { on_play(); });
    open_day(Clock::current().local_datetime());
    set_process(true);
}

// Starts the screen's state over for a date: at the start, after midnight and when the cache turns
// out damaged. Resetting maker_ also stops a search still running for the previous date. Without a
// Global there is no cache to look in, so a search starts, but its result can't be stored and the
// screen ends up with no level.
void Daily::open_day(const DateTime& today) {
    date_ = today;
    day_ = DailyRecord::day_key(today);
    maker_.reset();
    ready_ = false;
    Global* global = Global::of(*this);
    if (global && DailyRecord(global->game_state).cached(today)) {
        ready_ = true;
    } else {
        // Seed and difficulty both come from the date alone, so making the day's level again
        // starts from the same input.
        maker_ = std::make_unique<DailyLevelMaker>(DailyRecord::seed_for(today),
                                                   DailyRecord::difficulty_for(today));
    }
    update_texts();
}

void Daily::_process(double delta) {
    Screen::_process(delta);
    const DateTime now = Clock::current().local_datetime();
    // Checked before the maker is polled, so a search for yesterday is dropped here and not stored
    // as today's.
    if (DailyRecord::day_key(now) != day_) {
        // Midnight passed while the screen was open: the new day's level.
        open_day(now);
        return;
    }
    if (!maker_) {
        return;
    }
    maker_->poll();
    auto& progress = get_node<ProgressBar>("Progress");
    progress.set_value(maker_->progress());
    if (!maker_->done()) {
        return;
    }
    // Stored under date_, the day the seed was taken from, and saved at once so that reopening the
    // screen finds it. If no level came out, ready_ stays false.
    if (Global* global = Global::of(*this); global && maker_->level() && maker_->hint()) {
        DailyRecord(global->game_state).cache(date_, *maker_->level(), *maker_->hint());
        global->game_state.save_game_state();
        ready_ = true;
    }
    // The maker goes in both cases, before the texts are updated, because they read its presence
    // as still making.
    maker_.reset();
    update_texts();
}

// Reads maker_ and ready_, so callers settle both first. The play button is hidden while the level
// is made; after a failure it is visible but disabled.
void Daily::update_texts() {
    const int difficulty = DailyRecord::difficulty_for(date_);
    get_node<Label>("Date").set_text(long_date(date_));
    get_node<Label>("Rhythm").set_text("Difficulty " + std::to_string(difficulty) +
                                       " of 7, rising to Sunday");
    get_node<Label>("Status").set_text(maker_   ? "Making today's level..."
                                       : ready_ ? "Today's level is ready"
                                                : "No level could be made today");
    get_node<CanvasItem>("Progress").set_visible(maker_ != nullptr);
    auto& play = get_node<TextureButton>("PlayBtn");
    play.set_disabled(!ready_);
    play.set_visible(maker_ == nullptr);
    // These zeros also stand when there is no Global, which gives the texts for a day not won and
    // no streak.
    int best = 0;
    int streak = 0;
    if (Global* global = Global::of(*this)) {
        const DailyRecord record(global->game_state);
        best = record.best_stars(date_);
        streak = record.streak(date_);
    }
    get_node<Label>("Best").set_text(best == 0 ? "Not won yet today"
                                               : "Best today: " + std::to_string(best) +
                                                     (best == 1 ? " star" : " stars"));
    get_node<Label>("Streak").set_text(streak == 0 ? "Win today's level to start a streak"
                                       : streak == 1
                                           ? "Streak: 1 day"
                                           : "Streak: " + std::to_string(streak) + " days");
}

// A press does nothing until the level is cached, or once a switch to another screen is under way.
void Daily::on_play() {
    Global* global = Global::of(*this);
    UIHandler* ui = UIHandler::of(*this);
    if (!global || !ui || !ready_ || leaving_) {
        return;
    }
    const std::optional<DailyRecord::Cached> cached = DailyRecord(global->game_state).cached(date_);
    LevelDocumentResult document =
        cached ? LevelDocumentReader::parse(cached->level) : LevelDocumentResult{};
    HintDocumentResult hint = cached ? HintDocument::parse(cached->hint) : HintDocumentResult{};
    if (!document.ok() || !hint.ok()) {
        // A damaged cache is made again.
        global->game_state.get_daily().erase("day");
        // The damaged entry had to go first: open_day looks in the cache again, and finding it
        // there would turn ready_ on without a new level being made.
        open_day(date_);
        return;
    }
    // UIHandler keeps the factory for replays, after this screen has been freed. The lambda
    // therefore captures copies and not this.
    const DateTime date = date_;
    const HintDocument solution = *hint.document;
    const Json shared = document.document->to_json();
    const Level::Factory factory =
        LevelBuilder::make_factory(*document.document, [date, solution, shared] {
            // Runs for the first start and for each replay, so every level object gets its own
            // copy of the date, hint and document.
            auto level = std::make_unique<DailyLevel>();
            level->date = date;
            level->hint = solution;
            level->document = shared;
            return level;
        });
    // False means the level could not be built and this screen stays, so the buttons keep working.
    leaving_ = ui->run_level_scene(factory);
}

// Takes the request even when a switch is already under way, so it isn't offered any further.
bool Daily::on_back_request() {
    go_home();
    return true;
}

void Daily::go_home() {
    UIHandler* ui = UIHandler::of(*this);
    if (!ui || leaving_) {
        return;
    }
    // Set before the call, so that a second press or back request during the slide is ignored.
    leaving_ = true;
    ui->back_to_home();
}

}  // namespace kv
