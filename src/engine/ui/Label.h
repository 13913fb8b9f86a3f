#pragma once

#include <string>

#include "engine/render/TextStyle.h"
#include "engine/ui/Control.h"

namespace kv {

/// Text in the game font: size (design units), colour, horizontal and
/// vertical alignment in the label's rectangle, word wrap at the label's
/// width, and an outline or a drop shadow so it reads over space (a soft
/// shadow by default). Without wrap the label grows to fit its text; with
/// wrap it keeps its width and grows in height. Labels let the pointer
/// through (MouseFilter::Ignore).
class Label : public Control {
  public:
    explicit Label(std::string name = "Label", std::string text = "");

    const std::string& get_text() const { return text_; }
    void set_text(const std::string& text);
    float get_font_size() const { return style_.size; }
    void set_font_size(float size);
    Color get_font_color() const { return style_.color; }
    void set_font_color(Color c) { style_.color = c; }
    HAlign get_align() const { return style_.align; }
    void set_align(HAlign a) { style_.align = a; }
    VAlign get_valign() const { return style_.valign; }
    void set_valign(VAlign a) { style_.valign = a; }
    bool get_autowrap() const { return style_.wrap; }
    void set_autowrap(bool wrap);
    /// Outline of `size` units (0: none).
    void set_outline(float size, Color color = Color{0.0f, 0.0f, 0.0f, 0.85f});
    /// Drop shadow at `offset` (zero: none).
    void set_shadow(Vec2 offset, Color color = Color{0.0f, 0.0f, 0.0f, 0.6f});
    /// The whole text style, for settings not covered above.
    const TextStyle& get_style() const { return style_; }
    void set_style(const TextStyle& style);
    /// Number of lines as laid out at the current width.
    int get_line_count() const;

    Vec2 get_minimum_size() const override;
    void _draw(Canvas& canvas) override;

  protected:
    void _resized() override;

  private:
    /// The text changed shape: measure again and tell the parent.
    void reshape();

    std::string text_;
    TextStyle style_;
    float laid_out_width_ = -1.0f;
    // Measuring text is costly and containers ask every layout.
    mutable bool measured_ = false;
    mutable float measured_width_ = 0.0f;
    mutable Vec2 measured_size_;
};

}  // namespace kv
