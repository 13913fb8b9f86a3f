#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/scene/Node.h"
#include "engine/scene/NodeId.h"
#include "game/Global/LevelScene.h"

namespace kv {

class CanvasLayer;
class Control;
class Popup;
class SceneTree;
class Screen;
class Tween;
class WinPopupBase;

/// The process-wide screen manager, the node "/root/UIHandler". Exactly one screen is
/// shown at a time, a child of the control "/root/Main": the home screen, level
/// selection, a level or the editor. Popups go into the current level's "UI" node (win,
/// pause, group unlocked, no more levels: freed with the level) or into
/// "/root/Main/PopupsLayer" (settings, shop, rate-us: they survive screen switches).
///
/// Templates by name (registered by whoever builds them): "UI/Home", "UI/Levels",
/// "Editor/LevelsEditor", "UI/Daily", "UI/WinPopup/WinPopup", "UI/PausePopup/PausePopup",
/// "UI/PausePopup/PausePopupPlayerLevels", "UI/UnlockLevelsGroup",
/// "UI/ThereIsNoMoreLevels", "UI/Settings", "UI/Shop", "UI/RateUs". Screens derive from
/// Screen, popups from Popup (win popups from WinPopupBase). A template that is not
/// registered is logged and the call does nothing (the current screen stays).
///
/// Levels are Level::Factory templates: `load_run_level("Levels/<group>/<level>")` or
/// `run_level_scene(factory)`. The replacement is built first; only when that succeeded
/// is the old screen freed (end of this frame) and the new level added one frame later.
/// Restarts go through `replay_current_level`.
///
/// Pausing: the pause, group-unlocked and no-more-levels popups pause the game when
/// shown; every screen switch unpauses it. The manager, its animator and every popup
/// keep working while paused.
///
/// Back requests (Escape, the phone's back button) go to the topmost popup, then to
/// the current screen (SystemRequestHandler); the home screen quits. The app going to
/// the background is passed to the current screen.
///
/// With no "Main" at the start (the game was started on one level, a root child
/// "Level"), the root serves as the main container and that level as the current
/// screen, replayed from its own factory.
class UIHandler : public Node {
  public:
    /// Length of every slide, in seconds.
    static constexpr double TRANSLATION_DURATION = 0.3;

    UIHandler();
    ~UIHandler() override;

    /// Adds "Main" with its "PopupsLayer" (unless the root holds a "Level") and the
    /// manager itself to `tree`. The home screen comes at the end of the first frame.
    static UIHandler* start(SceneTree& tree);
    /// The tree's manager, or nullptr.
    static UIHandler* find(const SceneTree& tree);
    /// The manager of the tree `node` is in, or nullptr.
    static UIHandler* of(const Node& node);

    // --- fields ---------------------------------------------------------------
    /// The screen shown now (resolve before use; a freed one is none).
    NodeRef<Node> current_scene;
    /// The level template last run, which a replay re-creates.
    LevelScene::SceneFactory current_packed_level;
    NodeRef<Popup> pause_popup;
    NodeRef<Popup> setting_popup;
    NodeRef<Popup> store_popup;
    NodeRef<Popup> rate_us_popup;
    /// The main container (screens are its children).
    Node* main() const;
    CanvasLayer* popups_layer() const;
    /// The animator shared by slides and fades.
    Tween* get_tween() const;

    // --- screens ----------------------------------------------------------------
    /// Runs the level template `scene_path`; a name that loads nothing changes nothing.
    void load_run_level(const std::string& scene_path);
    /// Runs a level from a template; false (the current screen stays) when it builds nothing.
    bool run_level_scene(LevelScene::SceneFactory level_template);
    /// Runs `current_packed_level` again.
    void replay_current_level();
    void run_levels_window(bool animate = true, const std::string& levels_group_key_to_focus = "");
    void back_to_home(bool animate = true);
    void run_editor_window(const std::string& level_id = "");
    /// The Daily screen ("UI/Daily"), sliding in like level selection.
    void run_daily_window();

    // --- popups -------------------------------------------------------------------
    void show_win_popup(std::int64_t stars_number, const std::string& winned_group,
                        const std::string& winned_level, bool next_level_btn_active = true);
    void show_pause_popup();
    void show_pause_popup_for_user_levels(const std::string& level_id);
    void hide_pause_popup();
    /// The popup (the game paused), or nullptr when its template is missing.
    Popup* show_unlock_group_popup(const std::string& group_key);
    Popup* show_there_is_no_more_levels();
    void show_settings_popup();
    void hide_settings();
    void show_store_popup();
    void hide_store();
    void show_rate_us_popup();
    /// Shows the rate-us popup once the win now being celebrated has its coins in the
    /// badge (win_celebrated), not over the flying coins.
    void show_rate_us_popup_after_win() { rate_us_after_win_ = true; }
    /// A win popup's coins have landed.
    void win_celebrated();
    void hide_rate_us_popup();

    // --- sounds (each only while the sounds setting is on) -------------------------
    void play_basic_click_sound();
    void play_win_sound();
    void play_coin_sound();
    void play_camera_shutter_sound();
    /// Stops the win sound whatever the setting.
    void stop_win_sound();

    // --- system requests -------------------------------------------------------------
    /// Offers the back request to the topmost popup, then to the current screen.
    /// True when one of them took it.
    bool back_request();
    /// Tells the current screen that the app went to the background.
    void app_background();

    void _ready() override;
    void _input(InputEvent& event) override;

  private:
    bool rate_us_after_win_ = false;
    /// A screen from its template with UIHandler's fields set, or nullptr (logged).
    std::unique_ptr<Screen> make_screen(const std::string& template_name);
    /// A popup from its template, or nullptr (logged).
    std::unique_ptr<Popup> make_popup(const std::string& template_name);
    /// The current level's "UI" node (or the screen itself, or the popups layer).
    Node* level_ui() const;
    /// Adds `node` under `parent` at the end of this frame.
    void add_at_frame_end(std::unique_ptr<Node> node, Node* parent);
    /// Frees the popup `popup` holds, if any, and forgets it.
    void close_popup(NodeRef<Popup>& popup);
    /// Pauses the game and adds `popup` to the level's interface; nullptr (nothing
    /// changes) when there is no popup or no place for it.
    Popup* add_pausing(std::unique_ptr<Popup> popup);
    /// Replaces the open pause popup with one from `template_name`.
    void show_pause(const char* template_name, const std::string& level_id);
    /// Makes `screen` the current one: added at the end of the frame, the previous one
    /// freed then or, with a slide, after `free_after` seconds.
    void switch_screen(std::unique_ptr<Screen> screen, double slide_from_x, double free_after);
    void play(const char* player);

    NodeRef<Node> main_;
    NodeRef<CanvasLayer> popups_layer_;
    std::unique_ptr<Node> pending_level_;
    sigc::connection pending_connection_;
    sigc::connection background_connection_;
};

}  // namespace kv
