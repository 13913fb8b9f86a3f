#pragma once

#include <string>

#include "engine/render/Texture.h"
#include "engine/ui/BaseButton.h"

namespace kv {

/// A raised, rounded button with a centred caption (white with a dark
/// outline), optionally led by a square icon of the caption's height. Its
/// minimum size fits the icon, the caption and padding. The colours can be
/// changed per button (e.g. a warm "play" button).
class Button : public BaseButton {
  public:
    explicit Button(std::string name = "Button", std::string text = "");

    const std::string& get_text() const { return text_; }
    void set_text(const std::string& text);
    float get_font_size() const { return font_size_; }
    void set_font_size(float size);
    /// A picture drawn left of the caption ("" for none); greyed while disabled.
    void set_icon(const std::string& picture);
    const TextureRef& get_icon() const { return icon_; }
    /// Face colour, its highlight, and the colour of its raised edge.
    void set_colors(Color body, Color light, Color shadow);
    Color get_body_color() const { return body_; }

    Vec2 get_minimum_size() const override;
    void _draw(Canvas& canvas) override;

  private:
    float icon_size() const;

    std::string text_;
    TextureRef icon_;
    float font_size_;
    Color body_;
    Color light_;
    Color shadow_;
};

}  // namespace kv
