/*
 * Runs a two-press confirmation on top of Button's accepted presses, with a timer that disarms it
 * and a counter that ties each timer to its arming.
 */
#include "engine/ui/ConfirmButton.h"

#include "engine/scene/Wait.h"

namespace kv {

ConfirmButton::ConfirmButton(std::string name, std::string text, std::string confirm_text)
    : Button(std::move(name), text),
      plain_text_(std::move(text)),
      confirm_text_(std::move(confirm_text)) {}

void ConfirmButton::disarm() {
    armed_ = false;
    // Makes any timer still pending stale, so it cannot cut a later arming short.
    ++arming_;
    set_text(plain_text_);
}

void ConfirmButton::set_plain_text(const std::string& text) {
    plain_text_ = text;
    if (!armed_) {
        set_text(text);
    }
}

void ConfirmButton::_pressed() {
    if (armed_) {
        // Disarmed first, so `confirmed` handlers see the plain, unarmed button.
        disarm();
        confirmed.emit();
        return;
    }
    armed_ = true;
    set_text(confirm_text_);
    const unsigned arming = ++arming_;
    // Outside a tree no timer could run; the button then stays armed until pressed or disarmed.
    if (is_inside_tree()) {
        // Game time that runs while a popup pauses the game, so the shop disarms too.
        after_seconds(
            *this, ARMED_SECONDS,
            [this, arming] {
                if (armed_ && arming_ == arming) {
                    disarm();
                }
            },
            true);
    }
}

}  // namespace kv
