#pragma once

#include <sigc++/sigc++.h>
#include <cstdint>
#include <string>

#include "engine/io/Json.h"
#include "game/Global/WinPopupBase.h"

namespace kv {

class Balance;
class CoinsPath;
class Control;
class TextureRect;
class Tween;

/// "UI/WinPopup/WinPopup", shown over a won built-in level (in its "UI" layer). The win
/// has paid the coins the stars earn and saved them with the stars (Global::win_active_level);
/// when played the popup pauses the game and shows the stars one after another with coins
/// flying from each star into the detached badge, so the badge counts up from the balance
/// before the payment. A rewarded video pays the same again once. Buttons: "Restart", "NextLevel",
/// "Home", "Ad" (with "x2") and "Share".
///
/// Parts: the backdrop "Background" (the popup's shade) and "Content/PopUp" holding the
/// badge "Balance" and the panel "PopUpDialog" with "Flag", "Star1".."Star3", the coin
/// paths "CollectedCoins1".."3" and "DoubleCoinsPath", the bursts "ps1".."ps3" and the
/// buttons. "AnimationPlayer" holds "Show"; "Tween" runs the star sequence and "ShareTween"
/// the share sequence. Times in seconds. A win that carried star items says so in
/// "PickedUp"; those beyond the level's best pay `star_item_coins_amount` each, flying
/// on "PickedUpCoins" after the stars.
class WinPopup : public WinPopupBase {
  public:
    static constexpr const char* GOLDEN_STAR = "Assets/Imgs/golden_star.png";
    static constexpr const char* WHITE_STAR = "Assets/Imgs/white_star.png";
    /// Scale an earned star rests at.
    static constexpr float STAR_REST_SCALE = 0.778f;

    explicit WinPopup(std::string name = "WinPopup");

    double earned_balance = 0.0;

    void play_show_animation() override;
    void animate_stars();
    void animate_second_star();
    void animate_third_star();
    void animate_a_single_star(TextureRect* star, CoinsPath* coins);
    void update_double_earned_money_button();
    void reward(const std::string& currency, std::int64_t amount);
    void on_video_clicked();
    void hide_self();
    void hide_children();
    void show_children();

    /// Whether a star shows the golden picture.
    bool is_star_golden(int index) const;

    void _ready() override;
    /// Tells the screen manager once the win's coins are all in the badge.
    void _process(double delta) override;
    void _exit_tree() override;

  protected:
    /// The restart button's action (the created-level popup leaves the active level alone).
    virtual void on_restart();
    Control* dialog() const;

  private:
    TextureRect* star(int index) const;
    CoinsPath* coins(int index) const;
    void set_star_golden(TextureRect* star, bool golden);
    void start_burst(int index);
    /// Bends each coin path from its start to the badge's coin.
    void aim_coin_paths();
    void on_ad_pressed();
    /// The "x2" button offered (a video is loaded) or greyed.
    void show_double_button(bool offered);
    /// The second payment's coins fly into the badge.
    void fly_doubled_coins();
    void on_share_pressed();
    /// The document a shared picture of this level carries (null when none).
    Json shared_level() const;
    /// Shows the picked-up stars line (hidden when the win carried none).
    void show_picked_up_stars();

    sigc::connection video_state_;
    sigc::connection rewarded_;
    sigc::connection clicked_;
    sigc::connection closed_;
    bool video_open_ = false;
    bool celebrated_ = false;
    bool doubled_coins_waiting_ = false;
    std::uint64_t video_show_ = 0;  // the video shown for the doubling, as Ads counts them
};

}  // namespace kv
