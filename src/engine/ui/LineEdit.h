#pragma once

#include <sigc++/sigc++.h>
#include <cstdint>
#include <string>

#include "engine/ui/Control.h"

namespace kv {

/// A single-line text field. A press focuses it (the caret at the end) and shows the
/// on-screen keyboard; typed text (TextInput events) goes in at the caret, Backspace
/// removes the character before it, Left, Right, Home and End move it, and a press on
/// the focused field puts it at the character pressed. Enter emits `text_entered(text)`
/// and lets go of the focus, which hides the keyboard (so does a press elsewhere). Line
/// breaks and tabs in typed text are dropped. A text longer than the field shows its
/// start, and while the field has the focus it slides just enough to keep the caret in view.
/// `max_length` counts characters (UTF-8 code points; 0 = no limit); typing past it keeps the text
/// as it is. Setting the text from code emits nothing.
class LineEdit : public Control {
  public:
    explicit LineEdit(std::string name = "LineEdit");

    const std::string& get_text() const { return text_; }
    /// Replaces the text (cut to `max_length`), without signals.
    void set_text(const std::string& text);
    const std::string& get_placeholder() const { return placeholder_; }
    void set_placeholder(const std::string& text) { placeholder_ = text; }
    int get_max_length() const { return max_length_; }
    void set_max_length(int length);
    bool is_editable() const { return editable_; }
    void set_editable(bool e);
    float get_font_size() const { return font_size_; }
    void set_font_size(float size);
    /// Number of characters (code points) in the text.
    int get_length() const;
    /// The caret, in characters from the text's start.
    int get_caret_column() const;
    /// How far the text is slid left to keep the caret in view (0 at rest).
    float get_scroll() const { return scroll_; }

    Vec2 get_minimum_size() const override;
    void _gui_input(InputEvent& event) override;
    void _focus_entered() override;
    void _focus_exited() override;
    void _draw(Canvas& canvas) override;

    sigc::signal<void(const std::string&)> text_changed;
    sigc::signal<void(const std::string&)> text_entered;

  private:
    void insert(const std::string& typed);
    void erase_before_caret();
    /// The caret to the character boundary nearest `x` (field coordinates).
    void put_caret_at(float x);
    /// Slides the text so the caret stays inside the text box.
    void follow_caret();

    std::string text_;
    std::string placeholder_;
    int max_length_ = 0;
    bool editable_ = true;
    float font_size_;
    std::uint64_t focus_frame_ = 0;
    std::size_t caret_ = 0;  ///< a byte offset at a character boundary
    float scroll_ = 0.0f;
};

}  // namespace kv
