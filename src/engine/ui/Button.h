#pragma once

#include <string>

#include "engine/ui/BaseButton.h"

namespace kv {

/// A raised, rounded button with a centred caption (white with a dark
/// outline). Its minimum size fits the caption plus padding. The colours can
/// be changed per button (e.g. a warm "play" button).
class Button : public BaseButton {
  public:
    explicit Button(std::string name = "Button", std::string text = "");

    const std::string& get_text() const { return text_; }
    void set_text(const std::string& text);
    float get_font_size() const { return font_size_; }
    void set_font_size(float size);
    /// Face colour, its highlight, and the colour of its raised edge.
    void set_colors(Color body, Color light, Color shadow);
    Color get_body_color() const { return body_; }

    Vec2 get_minimum_size() const override;
    void _draw(Canvas& canvas) override;

  private:
    std::string text_;
    float font_size_;
    Color body_;
    Color light_;
    Color shadow_;
};

}  // namespace kv
