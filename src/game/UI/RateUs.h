#pragma once

#include "game/Global/Popup.h"

namespace kv {

class Button;

/// The rate-us popup (template "UI/RateUs", in the popups layer), shown by
/// the game flow's pacing after a win. `Rate` ends the popups for good
/// (stamp −1, saved), opens the app's store page (a build setting) and closes
/// a second later; `Later`, like the back request, stamps the time and closes,
/// so the popup may come again after the flow's pause.
class RateUs : public Popup {
  public:
    /// Seconds the popup stays after `Rate` (counted also while paused).
    static constexpr double CLOSE_AFTER_RATE = 1.0;

    RateUs();

    Button* rate_button() const { return rate_; }
    Button* later_button() const { return later_; }

    bool on_back_request() override;

  private:
    void on_rate_pressed();
    void on_later_pressed();
    void later();

    Button* rate_ = nullptr;
    Button* later_ = nullptr;
};

}  // namespace kv
