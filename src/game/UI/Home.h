#pragma once

#include <sigc++/sigc++.h>

#include "game/Global/Screen.h"

namespace kv {

class BaseButton;
class Control;

/// The home screen "UI/Home": the title, a spacecraft that lands by its planet when
/// the game starts ("land", then the looping "idle"), the play button `PlayBtn` (the
/// active level), and `Daily` (the level of the day), `LevelsBtn`, `Store`, `SettingsBtn`
/// and `Edit`. Play, daily, levels and editor act on their first press only. The back request quits
/// the game.
class Home : public Screen {
  public:
    Home();

    /// Emitted after the settings popup was asked for.
    sigc::signal<void()> settings_pressed;

    /// "land" (the craft comes down to its planet), then "idle" for good.
    void play_land_animation() override;
    /// The animation playing now: "", "land" or "idle".
    const std::string& get_animation() const { return animation_; }

    bool on_back_request() override;
    void _ready() override;
    void _process(double delta) override;

  private:
    /// Plays the click, then runs `action` (once, when `once`).
    void wire(const char* button, bool once, void (Home::*action)());
    void on_play();
    void on_daily();
    void on_levels();
    void on_store();
    void on_settings();
    void on_edit();
    void place_craft(double bob);

    std::string animation_;
    double idle_time_ = 0.0;
};

}  // namespace kv
