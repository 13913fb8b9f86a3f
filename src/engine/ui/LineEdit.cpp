/*
 * Edits UTF-8 text through a caret kept as a byte offset. _gui_input() turns typed text, editing
 * keys and presses into changes of text_ or caret_, then follow_caret() derives scroll_ from them
 * for _draw() to use. The caret must stay on a character boundary, or an insertion or erasure
 * would split a character, so every move goes through boundary steps, a boundary search, or the
 * text's start or end.
 */
#include "engine/ui/LineEdit.h"

#include <algorithm>
#include <cmath>

#include "engine/input/KeyCodes.h"
#include "engine/input/ScreenKeyboard.h"
#include "engine/render/Canvas.h"
#include "engine/render/TextMetrics.h"
#include "engine/scene/SceneTree.h"
#include "engine/ui/Theme.h"

namespace kv {

namespace {

constexpr float PADDING = 18.0f;

// In UTF-8 the bytes after a character's first have the top bits 10. "é" is C3 A9: A9 & C0 gives
// 80, so only C3 counts and the length is one.
bool is_continuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

int code_points(const std::string& s) {
    return static_cast<int>(std::count_if(s.begin(), s.end(), [](char c) {
        return !is_continuation(static_cast<unsigned char>(c));
    }));
}

/// The first `n` code points of `s`.
std::string first_code_points(const std::string& s, int n) {
    std::size_t i = 0;
    int seen = 0;
    while (i < s.size()) {
        if (!is_continuation(static_cast<unsigned char>(s[i]))) {
            // Stops at the first byte of the next character, not right after counting the last
            // one, so its remaining bytes are kept. For "éa" and n = 1 the loop ends at i = 2 and
            // returns both bytes of "é".
            if (seen == n) {
                break;
            }
            ++seen;
        }
        ++i;
    }
    return s.substr(0, i);
}

/// The character boundary before `at` (0 at the start) and after it (the end at the end).
std::size_t previous_boundary(const std::string& s, std::size_t at) {
    while (at > 0) {
        --at;
        if (!is_continuation(static_cast<unsigned char>(s[at]))) {
            break;
        }
    }
    return at;
}

std::size_t next_boundary(const std::string& s, std::size_t at) {
    while (at < s.size()) {
        ++at;
        if (at == s.size() || !is_continuation(static_cast<unsigned char>(s[at]))) {
            break;
        }
    }
    return at;
}

/// Typed text without line breaks, tabs or other control characters.
std::string single_line(const std::string& typed) {
    std::string out;
    for (char c : typed) {
        // The cast matters where char is signed: bytes of multi-byte characters would be negative,
        // fall below 0x20 and be dropped.
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7f) {
            out.push_back(c);
        }
    }
    return out;
}

}  // namespace

LineEdit::LineEdit(std::string name)
    : Control(std::move(name)), font_size_(Theme::get().small_font_size) {
    set_focus_mode(FocusMode::Click);
    minimum_size_changed();
}

void LineEdit::set_text(const std::string& text) {
    text_ = max_length_ > 0 ? first_code_points(text, max_length_) : text;
    // The old offset could lie past the new text or inside one of its characters, so the caret
    // goes to the end.
    caret_ = text_.size();
}

int LineEdit::get_caret_column() const {
    return code_points(text_.substr(0, caret_));
}

void LineEdit::set_max_length(int length) {
    max_length_ = std::max(0, length);
    // Cuts the present text to the new limit without a signal; the caret goes to the end even when
    // nothing is cut.
    set_text(text_);
}

void LineEdit::set_editable(bool e) {
    editable_ = e;
    if (!e) {
        release_focus();
    }
}

void LineEdit::set_font_size(float size) {
    font_size_ = size;
    minimum_size_changed();
}

int LineEdit::get_length() const {
    return code_points(text_);
}

Vec2 LineEdit::get_minimum_size() const {
    return {160.0f, TextMetrics::line_height(font_size_) + 2.0f * PADDING * 0.75f};
}

void LineEdit::insert(const std::string& typed) {
    std::string add = single_line(typed);
    if (max_length_ > 0) {
        // Text that is too long is cut to the room left, not refused: with a limit of 5 and "abc"
        // present, "wxyz" adds "wx". A full field adds nothing and emits nothing.
        add = first_code_points(add, std::max(0, max_length_ - get_length()));
    }
    if (add.empty()) {
        return;
    }
    text_.insert(caret_, add);
    caret_ += add.size();
    text_changed.emit(text_);
}

void LineEdit::erase_before_caret() {
    if (caret_ == 0) {
        return;
    }
    // Removes a whole character: in "aé" with the caret at 3 the boundary is 1, so two bytes go.
    const std::size_t i = previous_boundary(text_, caret_);
    text_.erase(i, caret_ - i);
    caret_ = i;
    text_changed.emit(text_);
}

void LineEdit::put_caret_at(float x) {
    // Converts from field to text coordinates by undoing the padding and the slide. With
    // boundaries at 0, 10 and 20 and no slide, x = 32 gives 14, whose nearest boundary is 10. A
    // tie keeps the earlier one.
    const float wanted = x - PADDING + scroll_;
    std::size_t best = 0;
    float best_distance = std::abs(wanted);
    for (std::size_t i = 1; i <= text_.size(); ++i) {
        if (i < text_.size() && is_continuation(static_cast<unsigned char>(text_[i]))) {
            continue;
        }
        const float distance =
            std::abs(TextMetrics::line_width(text_.substr(0, i), font_size_) - wanted);
        if (distance < best_distance) {
            best = i;
            best_distance = distance;
        }
    }
    caret_ = best;
}

void LineEdit::follow_caret() {
    if (!has_focus()) {
        scroll_ = 0.0f;
        return;
    }
    const float room = get_size().x - 2.0f * PADDING - 4.0f;
    const float caret_x = TextMetrics::line_width(text_.substr(0, caret_), font_size_);
    const float width = TextMetrics::line_width(text_, font_size_);
    // Moves only when the caret has left the visible span. With room for 100, a caret at 130 and
    // no slide yet, the slide becomes 30.
    if (caret_x - scroll_ > room) {
        scroll_ = caret_x - room;
    } else if (caret_x < scroll_) {
        scroll_ = caret_x;
    }
    // Limits the slide once text has been erased, so no gap opens at the right: 150 wide in a room
    // of 100 slides at most 50. Text that fits does not slide.
    scroll_ = std::clamp(scroll_, 0.0f, std::max(0.0f, width - room));
}

void LineEdit::_gui_input(InputEvent& event) {
    if (event.is_pointer()) {
        // A tap on the focused field brings back a keyboard dismissed meanwhile.
        if (event.is_action_pressed("Click") && editable_ && has_focus() && get_tree() &&
            get_tree()->get_frame() != focus_frame_) {
            ScreenKeyboard::show();
            put_caret_at(event.position.x);
            follow_caret();
        }
        if (event.is_action_pressed("Click") || event.is_action_released("Click")) {
            event.handled = true;
        }
        return;
    }
    if (!editable_ || !has_focus()) {
        return;
    }
    if (event.type == InputEvent::Type::TextInput) {
        insert(event.text);
        follow_caret();
        event.handled = true;
        return;
    }
    if (event.type != InputEvent::Type::Key || !event.pressed) {
        return;
    }
    if (event.keycode == keys::BACKSPACE) {
        erase_before_caret();
        event.handled = true;
    } else if (event.keycode == keys::LEFT) {
        caret_ = previous_boundary(text_, caret_);
        event.handled = true;
    } else if (event.keycode == keys::RIGHT) {
        caret_ = next_boundary(text_, caret_);
        event.handled = true;
    } else if (event.keycode == keys::HOME || event.keycode == keys::END) {
        caret_ = event.keycode == keys::HOME ? 0 : text_.size();
        // Key repeats are excluded, so holding Enter does not submit again.
        event.handled = true;
    } else if ((event.keycode == keys::RETURN || event.keycode == keys::KP_ENTER) && !event.echo) {
        event.handled = true;
        // Copied before the focus goes, so the signal carries the text as it was at Enter even if
        // losing the focus changes it.
        const std::string entered = text_;
        release_focus();
        text_entered.emit(entered);
    }
    // After Enter the focus has been released, so this puts the slide back to 0.
    follow_caret();
}

void LineEdit::_focus_entered() {
    focus_frame_ = get_tree() ? get_tree()->get_frame() : 0;
    caret_ = text_.size();
    follow_caret();
    if (editable_) {
        ScreenKeyboard::show();
    } else {
        release_focus();
    }
}

void LineEdit::_focus_exited() {
    scroll_ = 0.0f;
    ScreenKeyboard::hide();
}

// Calls follow_caret() itself because set_text(), set_font_size() and a resize do not, yet each
// can make the old slide wrong.
void LineEdit::_draw(Canvas& canvas) {
    const Vec2 size = get_size();
    const bool focused = has_focus();
    const float radius = std::min(Theme::get().radius, size.y * 0.5f);
    canvas.draw_rounded_rect({{0.0f, 4.0f}, size}, radius, Theme::get().shade);
    canvas.draw_rounded_rect({{}, size}, radius,
                             focused ? Theme::get().accent : Theme::get().track_border);
    const Rect2 inner{{3.0f, 3.0f}, size - Vec2{6.0f, 6.0f}};
    canvas.draw_rounded_rect(inner, std::max(0.0f, radius - 3.0f),
                             editable_ ? Theme::get().field : Theme::get().field.with_alpha(0.6f));

    const Rect2 text_box{{PADDING, 0.0f}, {size.x - 2.0f * PADDING, size.y}};
    TextStyle s;
    s.size = font_size_;
    s.valign = VAlign::Center;
    const bool empty = text_.empty();
    s.color = empty ? Theme::get().disabled : Theme::get().text_dark;
    const std::string& shown = empty ? placeholder_ : text_;
    const float width = TextMetrics::line_width(shown, font_size_);
    // While typing, a long text slides left just enough to keep the caret in view; at
    // rest it shows its start, as it reads.
    follow_caret();
    const float shift = scroll_;
    canvas.push_clip_rect(text_box);
    canvas.draw_text({{text_box.position.x - shift, 0.0f}, {width + 1.0f, size.y}}, shown, s);
    canvas.pop_clip_rect();
    // On for 30 frames, off for 30: frame 45 gives 45 / 30 = 1, which is odd, so the caret is
    // hidden. Outside a tree it stays on.
    const bool blink_on = !get_tree() || (get_tree()->get_frame() / 30) % 2 == 0;
    // Drawn after the clip is popped: at the right end the 3-wide bar starts 2 units past the
    // caret position and reaches 1 unit beyond the text box.
    if (focused && blink_on) {
        const float caret_x =
            empty ? 0.0f : TextMetrics::line_width(text_.substr(0, caret_), font_size_);
        const float x = text_box.position.x + caret_x - shift + 2.0f;
        const float h = TextMetrics::line_height(font_size_) * 0.8f;
        canvas.draw_rect({{x, (size.y - h) * 0.5f}, {3.0f, h}}, Theme::get().button);
    }
}

}  // namespace kv
