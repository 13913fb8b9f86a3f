#pragma once

#include <sigc++/sigc++.h>
#include <string>

#include "engine/ui/Control.h"

namespace kv {

class Button;
class Label;

/// A small dialog with a text and an OK button, for any screen.
class TutorialDialog : public Control {
  public:
    TutorialDialog();

    sigc::signal<void()> ok_clicked;

    const std::string& get_text() const { return text_; }
    void set_text(const std::string& new_text);
    Button* ok_button() const { return ok_; }

  private:
    std::string text_;
    Label* label_ = nullptr;
    Button* ok_ = nullptr;
};

}  // namespace kv
