#pragma once

#include <sigc++/sigc++.h>
#include <string>

#include "engine/ui/Control.h"

namespace kv {

class GameState;
class Label;
class Panel;
class TextureRect;

/// The coin balance badge "UI/Balance". Its origin is the badge's right end: the frame
/// "CoinRect" (with its "Label") grows to the left as the number gets longer, its right
/// edge 5 units right of the origin, w = 46 × digits + 57 wide; the coin "Coin" sits on
/// its left end. Attached, it follows the live balance (`balance_changed` of the store of
/// the tree's Global); detached, it shows `intern_balance_counter`, which only
/// `add_to_balance` changes, so a coin animation counts up coin by coin instead of
/// jumping. "AnimationPlayer" holds "shows_up" (a pop of the badge).
class Balance : public Control {
  public:
    static constexpr float FRAME_HEIGHT = 72.0f;

    explicit Balance(std::string name = "Balance");

    /// The count shown while detached.
    double intern_balance_counter = 0.0;

    /// Shows `new_balance` as a whole number and resizes the frame.
    void update_balance(double new_balance);
    /// Follows the live balance.
    void connect_to_balance_update();
    /// Takes the current balance as its own count and stops following the live one.
    void disconnect_from_balance_update();
    /// Adds to the own count and shows it.
    void add_to_balance(double amount);
    /// Plays "shows_up".
    void play_anim();
    bool is_anim_playing() const;
    /// The text now shown.
    std::string get_shown_text() const;
    /// Width of the frame now.
    float get_frame_width() const;

    void _ready() override;
    void _exit_tree() override;

  private:
    GameState* state() const;

    sigc::connection live_;
};

}  // namespace kv
