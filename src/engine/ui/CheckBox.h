#pragma once

#include <string>

#include "engine/ui/BaseButton.h"

namespace kv {

/// A toggle button drawn as a rounded box (ticked when on) with its caption
/// to the right. `toggled(on)` reports changes.
class CheckBox : public BaseButton {
  public:
    static constexpr float BOX = 46.0f;

    explicit CheckBox(std::string name = "CheckBox", std::string text = "");

    const std::string& get_text() const { return text_; }
    void set_text(const std::string& text);
    float get_font_size() const { return font_size_; }
    void set_font_size(float size);

    Vec2 get_minimum_size() const override;
    void _draw(Canvas& canvas) override;

  private:
    std::string text_;
    float font_size_;
};

}  // namespace kv
