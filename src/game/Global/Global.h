#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Vec2.h"
#include "engine/render/Window.h"
#include "engine/scene/Node.h"
#include "game/Global/DeveloperHooks.h"
#include "game/Save/GameState.h"
#include "game/Save/SoundSwitch.h"

namespace kv {

class SceneTree;

/// The process-wide game flow object, the node "/root/Global". It owns the one state
/// store `game_state` (read when it enters the tree, before the first screen is built),
/// fits the drawing area to the window, keeps the template of the spacecraft in use and
/// carries the progression rules: the star rating, what a won built-in level does
/// (progress, group unlocking, interstitial and rate-us pacing, the next level, the win
/// popup) and the previous/next level moves of the pause popup. Screens and popups go
/// through UIHandler, ads through Ads; without them in the tree those steps are skipped.
///
/// Debug builds add the developer tools (DeveloperTools): Global hears the keys no
/// control took and the pointer, and runs their per-tick work once one turns it on.
/// Release builds have none of it: input and per-tick work stay off.
///
/// Times: `last_time_an_interstitial_is_showed` is the Clock's millisecond tick counter;
/// the rate-us stamp is Unix seconds. Neither pacing field is saved.
class Global : public Node, public SoundSwitch {
  public:
    /// Least time between two interstitials, in milliseconds.
    static constexpr std::int64_t TIME_BETWEEN_INTERSTITIALS = 90000;
    /// The design canvas, in design units.
    static constexpr Vec2 WINDOW_DEV_SIZE{720.0f, 1280.0f};
    /// Least time between two rate-us popups, in seconds (two hours).
    static constexpr std::int64_t UNIX_TIME_STAMP_EPOCH_ONE_HOURE = 7200;

    /// The drawing area for a window: design size, design units per pixel, and whether
    /// the window is narrower than 9:16.
    struct WindowFit {
        Vec2 size = WINDOW_DEV_SIZE;
        double scale_factor = 1.0;
        bool is_device_elongated = false;
    };

    explicit Global(SaveOptions options = {});
    ~Global() override;

    /// Adds a Global as "/root/Global" (it starts up as it enters the tree).
    static Global* start(SceneTree& tree, SaveOptions options = {});
    /// Adds `global`, made earlier (to derive its save key ahead), as "/root/Global".
    static Global* start(SceneTree& tree, std::unique_ptr<Global> global);
    /// The tree's Global, or nullptr (tools and tests that fly a bare level).
    static Global* find(const SceneTree& tree);
    /// The Global of the tree `node` is in, or nullptr.
    static Global* of(const Node& node);
    /// The settings as seen from `node`: its tree's store, or a fresh store's defaults
    /// (on) where no Global runs (tools, bare-level tests).
    static bool sounds_on(const Node& node);
    static bool vibration_on(const Node& node);
    bool sounds_enabled() const override;
    /// The spacecraft template levels use: the one in use, or "Player/Default" without
    /// a Global.
    static std::string spacecraft_template(const Node& node);

    // --- fields ----------------------------------------------------------------
    GameState game_state;
    /// The user-data folder (the save file's).
    std::string user_data_path;
    /// Folder of the share images: user-data folder + "/screenshots".
    std::string screenshots_path;
    /// A fresh path for a share picture: `screenshots_path` + "/kelvora<unix time>.png".
    std::string share_picture_path() const;
    /// True for a folder entry named as `share_picture_path` names the game's pictures.
    static bool is_share_picture_name(std::string_view name);
    double last_time_an_interstitial_is_showed = -TIME_BETWEEN_INTERSTITIALS / 2.0;
    /// Wins still to go before an interstitial may show; may go below 0.
    std::int64_t left_levels_to_show_ad = 0;
    double scale_factor = 1.0;
    bool is_device_elongated = false;
    /// Star items of the last win: how many the craft carried, and how many of them beat
    /// the level's best (those pay coins in the win popup).
    struct PickedUpStars {
        int carried = 0;
        int new_ones = 0;
    };
    PickedUpStars last_picked_up_stars;
    /// Template name of the spacecraft in use ("Player/<key>").
    std::string player_packed_scene = "Player/1";

    // --- operations --------------------------------------------------------------
    /// The drawing area for a window of `window` pixels (height 1280, or width 720 when
    /// that would be narrower than 720).
    static WindowFit fit_window(PixelSize window);
    /// Refits the tree's drawing area to the platform's window.
    void window_resize();
    /// Stars of a launch: min(floor(|total − force| ÷ total × 3) + 1, 3).
    /// A non-positive or non-finite total rates 1 star.
    static std::int64_t calculate_stars_number(double force, double total_force);
    /// True when an interstitial was shown (ads active, no wins owed, one ready, and
    /// more than TIME_BETWEEN_INTERSTITIALS since the last).
    bool try_to_show_interstisial();
    /// True when the rate-us popup was shown (stamp not -1 and older than two hours).
    bool try_to_show_rate_us();
    /// Stores the win of the active built-in level (with the star items the craft
    /// carried) and moves on (see the class comment).
    void win_active_level(int stars_number, int picked_up_stars = 0);
    /// Makes the level active, saves, and runs "Levels/<group>/<level>".
    void play_level(const std::string& levels_group_key, const std::string& level_name);
    /// Runs the active built-in level (no save).
    void play_active_level();
    void replay_current_level();
    bool is_there_previous_level() const;
    bool is_there_next_level();
    void play_previous_level();
    void play_next_level();

    /// Shows `text` over everything for `duration` seconds: 500 units wide and centred
    /// on (360, 640), or full screen and left-aligned. Debug builds only (release builds
    /// log it).
    void _debug__show_message(const std::string& text, bool fullscreen = false,
                              double duration = 2.0);
    /// The developer tools; nullptr in release builds.
    DeveloperHooks* developer_tools() const { return tools_.get(); }
    /// Makes the developer tools of a debug build's Global (set by whoever links them in,
    /// register_game_templates; none: no tools).
    static inline std::function<std::unique_ptr<DeveloperHooks>(Global&)> make_developer_tools;

    void _enter_tree() override;
    void _exit_tree() override;
    void _physics_process(double delta) override;
    void _input(InputEvent& event) override;
    void _unhandled_input(InputEvent& event) override;

  private:
    /// Release builds: input and per-tick work off, however they were turned on.
    bool tools_missing();

    /// Removes the share pictures of earlier runs: only regular files named as the game
    /// names them, and nothing when the folder is a link (it would lead outside ours).
    void empty_screenshots_folder();

    std::unique_ptr<DeveloperHooks> tools_;
    sigc::connection resize_connection_;
    bool started_ = false;
};

}  // namespace kv
