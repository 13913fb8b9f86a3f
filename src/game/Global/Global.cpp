/*
 * Carries the game from start-up through each win to the next level. Entering the tree reads the
 * save, then sets what depends on it and clears old share pictures; that part runs once, while the
 * window connection is remade on every entry. A win is written into game_state and saved before
 * anything is shown, and the win popup may wait for the resume signal of an earlier popup. The
 * interstitial and rate-us checks hang on that same path, each with its own pacing stamp. Previous
 * and next moves end in play_level, which saves before it runs the level.
 */
#include "game/Global/Global.h"

#include <algorithm>
#include <cmath>

#include "BuildSettings.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/io/FileSystem.h"
#include "engine/io/UserDataDir.h"
#include "engine/platform/Platform.h"
#include "engine/scene/SceneTree.h"
#include "game/Global/Ads.h"
#include "game/Global/Popup.h"
#include "game/Global/UIHandler.h"
#include "game/Global/WinPopupBase.h"

namespace kv {

namespace {

// Group and level keys are decimal numbers kept as text, so "9" with step 1 gives "10". std::stoi
// throws on a key that does not start with a number, so callers must pass numeric keys.
std::string next_key(const std::string& key, int step) {
    return std::to_string(std::stoi(key) + step);
}

}  // namespace

// Members initialise in the order the header declares them, so user_data_path must stay declared
// ahead of screenshots_path, which is built from it.
Global::Global(SaveOptions options)
    : Node("Global"),
      game_state(options),
      user_data_path(options.data_dir.empty() ? UserDataDir::path() : options.data_dir),
      screenshots_path(join_path(user_data_path, "screenshots")) {
    // Works while popups pause the game: the win flow waits on their signals.
    set_pause_mode(PauseMode::Process);
}

Global::~Global() = default;

Global* Global::start(SceneTree& tree, SaveOptions options) {
    return start(tree, std::make_unique<Global>(std::move(options)));
}

// Ownership moves into the root node; the returned pointer is only borrowed.
Global* Global::start(SceneTree& tree, std::unique_ptr<Global> global) {
    return tree.get_root()->add_child(std::move(global));
}

Global* Global::find(const SceneTree& tree) {
    // The cast also gives nullptr when a node of another type carries this name.
    return dynamic_cast<Global*>(tree.get_root()->find_child("Global"));
}

Global* Global::of(const Node& node) {
    return node.get_tree() ? find(*node.get_tree()) : nullptr;
}

bool Global::sounds_on(const Node& node) {
    return SoundSwitch::sounds_on(node);
}

bool Global::sounds_enabled() const {
    return game_state.get_sounds();
}

bool Global::vibration_on(const Node& node) {
    const Global* g = of(node);
    return !g || g->game_state.get_vibration();
}

std::string Global::spacecraft_template(const Node& node) {
    const Global* g = of(node);
    return g ? g->player_packed_scene : "Player/Default";
}

void Global::_enter_tree() {
    Node::_enter_tree();
    resize_connection_ = Platform::current().window_size_changed.connect(
        sigc::mem_fun(*this, &Global::window_resize));
    // The signal reports only later changes, so the current window size is fitted here by hand.
    window_resize();
    if (started_) {
        return;  // start-up runs once, even if the object is moved
    }
    started_ = true;
    // Comes before the tools are made, so a tool that turns per-tick work on while it is being
    // created is not switched off again.
    set_physics_process(false);
    if constexpr (build::IS_DEBUG) {
        if (make_developer_tools) {
            tools_ = make_developer_tools(*this);
        }
    }
    set_process_input(tools_ != nullptr);
    set_process_unhandled_input(tools_ != nullptr);
    game_state.read_game_state();
    // A stamp of 0 is replaced by the present time, which puts the first rate-us popup more than
    // two hours away. Left at 0, now minus the stamp would far exceed 7200 and the first win could
    // already ask.
    if (game_state.get_last_time_rate_us_popup_shown() == 0.0) {
        game_state.set_last_time_rate_us_popup_shown(
            static_cast<double>(Clock::current().unix_time()));
        game_state.save_game_state();
    }
    // Needs the save to have been read; key "3" gives "Player/3". The connection below keeps the
    // name in step with later changes, and started_ keeps it from being made twice.
    player_packed_scene = "Player/" + game_state.get_spaceship_in_use_key();
    game_state.spaceship_in_use_changed.connect(
        [this](const std::string& key) { player_packed_scene = "Player/" + key; });
    empty_screenshots_folder();
}

void Global::_exit_tree() {
    // Pairs with the connect in _enter_tree; without it, each return to the tree would add another
    // call of window_resize per size change.
    resize_connection_.disconnect();
    Node::_exit_tree();
}

// The input and tick callbacks ask this before touching tools_. Without tools it also turns off
// the processing that led to the call, so a stray set_physics_process(true) does not keep costing
// a call every tick.
bool Global::tools_missing() {
    if (tools_) {
        return false;
    }
    set_physics_process(false);
    set_process_input(false);
    set_process_unhandled_input(false);
    return true;
}

void Global::_physics_process(double /*delta*/) {
    if (!tools_missing()) {
        tools_->physics_tick();
    }
}

void Global::_input(InputEvent& event) {
    if (!tools_missing() && event.is_pointer()) {
        tools_->on_pointer(event);
    }
}

void Global::_unhandled_input(InputEvent& event) {
    if (!tools_missing() && event.type == InputEvent::Type::Key) {
        tools_->on_key(event);
    }
}

void Global::_debug__show_message(const std::string& text, bool fullscreen, double duration) {
    if (tools_) {
        tools_->show_message(text, fullscreen, duration);
    } else {
        log_info("{}", text);
    }
}

// The name has to keep the shape that is_share_picture_name accepts, or the clean-up at the next
// start would leave the pictures behind.
std::string Global::share_picture_path() const {
    return join_path(screenshots_path,
                     "kelvora" + std::to_string(Clock::current().unix_time()) + ".png");
}

bool Global::is_share_picture_name(std::string_view name) {
    constexpr std::string_view PREFIX = "kelvora", SUFFIX = ".png";
    // The prefix has 7 characters and the suffix 4, so a name needs at least 12. With "<" in place
    // of "<=", "kelvora.png" would pass, because all_of is true for an empty range.
    if (name.size() <= PREFIX.size() + SUFFIX.size() || !name.starts_with(PREFIX) ||
        !name.ends_with(SUFFIX)) {
        return false;
    }
    // For "kelvora1234.png" this is 15 - 7 - 4 = 4 characters starting at index 7: "1234".
    const std::string_view digits =
        name.substr(PREFIX.size(), name.size() - PREFIX.size() - SUFFIX.size());
    return std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
}

void Global::empty_screenshots_folder() {
    FileSystem& fs = FileSystem::local();
    if (fs.is_symlink(screenshots_path)) {
        log_warn("{} is a link; old share pictures are left where it leads", screenshots_path);
        return;
    }
    if (!fs.is_directory(screenshots_path)) {
        if (!fs.make_directories(screenshots_path)) {
            log_warn("cannot create the screenshots folder {}", screenshots_path);
        }
        // Either the folder was just created and is empty, or it could not be created; both leave
        // nothing to remove.
        return;
    }
    // Share pictures live only until the next start. Whatever else is there was put there
    // by someone else; a link named like a picture is theirs too.
    for (const std::string& name :
         fs.list_directory(screenshots_path).value_or(std::vector<std::string>{})) {
        const std::string path = join_path(screenshots_path, name);
        // The removal is the last operand, so it runs only for an entry that passed the name, link
        // and file tests, and the warning appears only when the removal itself fails.
        if (is_share_picture_name(name) && !fs.is_symlink(path) && fs.is_file(path) &&
            !fs.remove(path)) {
            log_warn("cannot remove the old share picture {}", name);
        }
    }
}

// --- window fitting ----------------------------------------------------------------

Global::WindowFit Global::fit_window(PixelSize window) {
    WindowFit fit;
    // A window without area keeps the defaults, 720 x 1280 at scale 1, and never reaches the
    // divisions below.
    if (window.width <= 0 || window.height <= 0) {
        return fit;
    }
    const double w = window.width;
    const double h = window.height;
    // The height decides first: a 1536 x 2048 window gets scale 1280 / 2048 = 0.625 and a design
    // size of 960 x 1280.
    fit.scale_factor = WINDOW_DEV_SIZE.y / h;
    fit.size = {static_cast<float>(w * fit.scale_factor), WINDOW_DEV_SIZE.y};
    // Too narrow for the canvas, so the width decides and the height grows instead. A 1080 x 2400
    // window would be 576 wide by height; it gets scale 720 / 1080 = 0.667 and a design size of
    // 720 x 1600.
    if (fit.size.x < WINDOW_DEV_SIZE.x) {
        fit.is_device_elongated = true;
        fit.scale_factor = WINDOW_DEV_SIZE.x / w;
        fit.size = {WINDOW_DEV_SIZE.x, static_cast<float>(h * fit.scale_factor)};
    }
    return fit;
}

void Global::window_resize() {
    const WindowFit fit = fit_window(Platform::current().get_window_size());
    scale_factor = fit.scale_factor;
    is_device_elongated = fit.is_device_elongated;
    // Outside a tree only the two fields are updated; the design size follows when _enter_tree
    // calls this again.
    if (SceneTree* tree = get_tree()) {
        tree->set_design_size(fit.size);
    }
}

// --- rating and pacing ---------------------------------------------------------------

std::int64_t Global::calculate_stars_number(double force, double total_force) {
    // A zero or broken total would divide into NaN; such a level rates the least.
    if (!(total_force > 0.0) || !std::isfinite(total_force) || !std::isfinite(force)) {
        // The test is written as !(total > 0) because comparisons with NaN are false, so a NaN
        // total ends here too.
        return 1;
    }
    // With a total of 100, force 75 gives floor(0.75) + 1 = 1, force 50 gives floor(1.5) + 1 = 2
    // and force 20 gives floor(2.4) + 1 = 3. Force 0 would give 4 and is capped below. The
    // absolute value makes 150 rate the same as 50.
    const double rating = std::floor(std::fabs(total_force - force) / total_force * 3.0) + 1.0;
    // Capped while still a double, so a huge ratio cannot overflow the integer conversion.
    return static_cast<std::int64_t>(std::min(rating, 3.0));
}

bool Global::try_to_show_interstisial() {
    Ads* ads = get_tree() ? Ads::find(*get_tree()) : nullptr;
    const double now = static_cast<double>(Clock::current().ticks_msec());
    // The comparison is strict: exactly 90000 ms is still too soon. The time field starts at
    // -45000, so the first interstitial of a run needs a tick count above 45000.
    if (!ads || !ads->ads_active() || left_levels_to_show_ad > 0 ||
        !ads->is_there_an_interstitial() ||
        !(now - last_time_an_interstitial_is_showed > TIME_BETWEEN_INTERSTITIALS)) {
        return false;
    }
    last_time_an_interstitial_is_showed = now;
    // win_active_level counts down before it asks, so the next win leaves 1 and is refused, and
    // the one after leaves 0 and may show an ad again.
    left_levels_to_show_ad = 2;
    ads->showInterstitial();
    return true;
}

bool Global::try_to_show_rate_us() {
    const double stamp = game_state.get_last_time_rate_us_popup_shown();
    const double now = static_cast<double>(Clock::current().unix_time());
    // A stamp of -1 keeps the popup off however much time passes.
    if (stamp == -1.0 || !(now - stamp > UNIX_TIME_STAMP_EPOCH_ONE_HOURE)) {
        return false;
    }
    // Asked at a win: it opens once the win popup's coins have landed.
    if (UIHandler* ui = UIHandler::of(*this)) {
        ui->show_rate_us_popup_after_win();
    }
    // A win has already been saved by the time it gets here, so the new stamp needs a save of its
    // own.
    game_state.set_last_time_rate_us_popup_shown(now);
    game_state.save_game_state();
    return true;
}

// --- winning ---------------------------------------------------------------------------

void Global::win_active_level(int stars_number, int picked_up_stars) {
    // Everything the win changes is stored first and saved once, so a game killed at any
    // moment keeps all of the win or none of it: stars, the next level, an unlocked group
    // with its prize, and the coins. The popups only show what is already paid.
    game_state.set_active_level_progress(stars_number);
    last_picked_up_stars = {picked_up_stars, game_state.set_level_collected_stars(
                                                 game_state.get_active_levels_group_key(),
                                                 game_state.get_active_level(), picked_up_stars)};
    --left_levels_to_show_ad;
    // Copied before the active level moves on, since the popups and the next group's key must
    // refer to the level that was won.
    const std::string won_group = game_state.get_active_levels_group_key();
    const std::string won_level = game_state.get_active_level();
    const bool moved = game_state.increment_current_level();

    // At most one group unlocks per win: the first locked one the stars now reach.
    std::string unlocked_key;
    // Read after the win's stars were stored, so they already count towards unlocking.
    const int total = game_state.get_total_stars_number();
    for (const auto& [key, group] : game_state.levels_groups().items()) {
        // A group without "locked" counts as open, and one without "required_stars" gets a limit
        // of 1e18, which no int total can reach.
        if (json_bool(group, "locked").value_or(false) &&
            json_number(group, "required_stars").value_or(1e18) <= total) {
            unlocked_key = key;
            // A negative prize in the data pays nothing instead of taking coins away.
            game_state.add_to_balance(
                std::max(json_number(group, "unlock_prize").value_or(0.0), 0.0));
            game_state.unlock_levels_group(key);
            // Leaving at once also avoids iterating further over the groups that
            // unlock_levels_group has just changed.
            break;
        }
    }
    const bool unlocked = !unlocked_key.empty();
    bool no_more_levels = false;
    bool to_level_selection = false;
    if (!moved) {
        // No further level in this group. Either the next group becomes active at level "0", or it
        // exists but could not be entered and the player goes to level selection, or there is none
        // and the game has run out of levels. This follows the unlock loop, so a group opened by
        // this very win is already unlocked here.
        if (game_state.increment_current_levels_group()) {
            game_state.set_active_level("0");
        } else if (game_state.is_levels_group_exists(next_key(won_group, 1))) {
            to_level_selection = true;  // no win popup: this win pays no coins
        } else {
            no_more_levels = true;
        }
    }
    if (!to_level_selection) {
        game_state.add_to_balance(
            WinPopupBase::coins_for_win(stars_number, last_picked_up_stars.new_ones));
    }
    game_state.save_game_state();

    UIHandler* ui = UIHandler::of(*this);
    Popup* unlock_popup = unlocked && ui ? ui->show_unlock_group_popup(unlocked_key) : nullptr;
    // A win brings at most one of these extras: an unlocked group rules out both the ad and the
    // rate-us popup, and an ad that was shown rules out rate-us.
    if (!unlocked && !try_to_show_interstisial()) {
        try_to_show_rate_us();
    }
    if (to_level_selection) {
        if (ui) {
            ui->run_levels_window(true, next_key(won_group, 1));
        }
        return;
    }
    Popup* no_more_popup = no_more_levels && ui ? ui->show_there_is_no_more_levels() : nullptr;
    if (!ui) {
        return;
    }
    // The resume signals fire later, when the handler or the popup may be gone, so the callbacks
    // hold NodeRefs and test them instead of keeping raw pointers.
    NodeRef<UIHandler> handler(ui);
    if (unlocked) {
        if (!unlock_popup) {
            ui->show_win_popup(stars_number, won_group, won_level, true);
            return;
        }
        NodeRef<Popup> popup(unlock_popup);
        // track_obj ties the slot to this Global, so it is dropped if Global is destroyed before
        // the popup resumes.
        unlock_popup->resume.connect(sigc::track_obj(
            [handler, popup, stars_number, won_group, won_level](bool into_current_level) {
                UIHandler* h = handler.get();
                if (!into_current_level || !h) {
                    return;  // the popup went to level selection itself
                }
                h->show_win_popup(stars_number, won_group, won_level, true);
                if (Popup* p = popup.get()) {
                    p->queue_free();
                }
            },
            *this));
        return;
    }
    if (no_more_popup) {
        NodeRef<Popup> popup(no_more_popup);
        // The flag passed by resume is ignored: the win popup follows in either case, with false
        // as its last argument because no level comes next.
        no_more_popup->resume.connect(sigc::track_obj(
            [handler, popup, stars_number, won_group, won_level](bool) {
                if (UIHandler* h = handler.get()) {
                    h->show_win_popup(stars_number, won_group, won_level, false);
                }
                if (Popup* p = popup.get()) {
                    p->queue_free();
                }
            },
            *this));
        return;
    }
    // no_more_levels can still be true here, when its popup could not be made.
    ui->show_win_popup(stars_number, won_group, won_level, !no_more_levels);
}

// --- level moves ------------------------------------------------------------------------

void Global::play_level(const std::string& levels_group_key, const std::string& level_name) {
    // The group is set first, and a refusal there skips the level. A refusal of either one means
    // nothing is saved or run.
    if (!game_state.set_active_levels_group(levels_group_key) ||
        !game_state.set_active_level(level_name)) {
        return;
    }
    game_state.save_game_state();
    if (UIHandler* ui = UIHandler::of(*this)) {
        ui->load_run_level("Levels/" + levels_group_key + "/" + level_name);
    }
}

void Global::play_active_level() {
    if (UIHandler* ui = UIHandler::of(*this)) {
        ui->load_run_level(game_state.get_active_level_path());
    }
}

void Global::replay_current_level() {
    if (UIHandler* ui = UIHandler::of(*this)) {
        ui->replay_current_level();
    }
}

bool Global::is_there_previous_level() const {
    return !(game_state.get_active_levels_group_key() == "0" &&
             game_state.get_active_level() == "0");
}

bool Global::is_there_next_level() {
    const std::string group = game_state.get_active_levels_group_key();
    const Json* next_group = game_state.get_levels_group(next_key(group, 1));
    // An unlocked next group is enough, whatever the progress in the current one. A missing flag
    // counts as locked here, the opposite of the default in win_active_level.
    if (next_group && !json_bool(*next_group, "locked").value_or(true)) {
        return true;
    }
    const int count = static_cast<int>(
        json_number(game_state.get_active_levels_group(), "LEVELS_NBR").value_or(0));
    // Levels count from 0: with LEVELS_NBR 10 the last one is "9". A missing count becomes 0,
    // which makes every level count as the last.
    if (std::stoi(game_state.get_active_level()) >= count - 1) {
        return false;
    }
    // Within a group, the next level opens only once the active one has recorded progress.
    return game_state.get_active_level_progress() != nullptr;
}

void Global::play_previous_level() {
    if (!is_there_previous_level()) {
        return;
    }
    const std::string group = game_state.get_active_levels_group_key();
    const std::string level = game_state.get_active_level();
    // Steps back to the last level of the group before, for example "19" when it has 20. Group "0"
    // cannot get here, as the check above has ruled out its level "0". Without a record or a
    // count, level "0" is used.
    if (level == "0") {
        const std::string previous = next_key(group, -1);
        const Json* record = game_state.get_levels_group(previous);
        const int count =
            record ? static_cast<int>(json_number(*record, "LEVELS_NBR").value_or(1)) : 1;
        play_level(previous, std::to_string(count - 1));
    } else {
        play_level(group, next_key(level, -1));
    }
}

void Global::play_next_level() {
    if (!is_there_next_level()) {
        return;
    }
    const std::string group = game_state.get_active_levels_group_key();
    const std::string level = game_state.get_active_level();
    const int count = static_cast<int>(
        json_number(game_state.get_active_levels_group(), "LEVELS_NBR").value_or(0));
    if (std::stoi(level) >= count - 1) {
        // On the last level, is_there_next_level is true only through an unlocked next group, so
        // this group exists and is open.
        play_level(next_key(group, 1), "0");
    } else {
        play_level(group, next_key(level, 1));
    }
}

}  // namespace kv
