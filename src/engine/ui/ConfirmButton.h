#pragma once

#include <sigc++/sigc++.h>
#include <string>

#include "engine/ui/Button.h"

namespace kv {

/// A button for what cannot be undone (spending coins, deleting): the first press only
/// arms it, turning its caption into `confirm_text`; a second press while armed emits
/// `confirmed`. It disarms by itself after ARMED_SECONDS, or with `disarm`. `pressed`
/// still fires on every press (for a click sound).
class ConfirmButton : public Button {
  public:
    static constexpr double ARMED_SECONDS = 4.0;

    ConfirmButton(std::string name, std::string text, std::string confirm_text);

    bool is_armed() const { return armed_; }
    /// Back to the plain caption, unarmed.
    void disarm();
    /// The unarmed caption (the one shown when not armed).
    void set_plain_text(const std::string& text);

    sigc::signal<void()> confirmed;

  protected:
    void _pressed() override;

  private:
    std::string plain_text_;
    std::string confirm_text_;
    bool armed_ = false;
    unsigned arming_ = 0;  // which arming a pending disarm belongs to
};

}  // namespace kv
