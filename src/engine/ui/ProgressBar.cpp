/*
 * Draws a groove, then a fill whose width follows the ratio from Range, then a highlight and
 * optional percentage on top. It holds no progress of its own.
 */
#include "engine/ui/ProgressBar.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/render/Canvas.h"
#include "engine/ui/Theme.h"

namespace kv {

ProgressBar::ProgressBar(std::string name) : Range(std::move(name)), fill_(Theme::get().warm) {
    // A step of 0 turns snapping off, so any fraction is kept.
    set_step(0.0);
    set_mouse_filter(MouseFilter::Ignore);
    minimum_size_changed();
}

void ProgressBar::_draw(Canvas& canvas) {
    const Vec2 size = get_size();
    const float radius = size.y * 0.5f;
    Theme::draw_groove(canvas, {{}, size}, radius, Theme::get().track, Theme::get().track_border);
    const float inner = size.y - 6.0f;
    const float w = static_cast<float>(get_as_ratio()) * (size.x - 6.0f);
    // A ratio near zero leaves the groove empty.
    if (w > 0.5f) {
        // Narrower than its height, the fill shrinks to a dot instead of bulging.
        const float h = std::min(inner, std::max(w, inner * 0.35f));
        // At a height of 26 the inner height is 20. A width of 4 gives h = 7, a 7 by 7 dot centred
        // vertically; from a width of 20 the fill has full height.
        const Rect2 fill{{3.0f, 3.0f + (inner - h) * 0.5f}, {std::max(w, h), h}};
        canvas.draw_rounded_rect(fill, h * 0.5f, fill_);
        const Rect2 shine{fill.position + Vec2{h * 0.3f, 2.0f},
                          {std::max(0.0f, fill.size.x - h * 0.6f), h * 0.28f}};
        canvas.draw_rounded_rect(shine, shine.size.y * 0.5f, Color{1, 1, 1, 0.4f});
    }
    if (percent_visible_) {
        TextStyle s;
        s.size = std::max(14.0f, size.y * 0.7f);
        s.align = HAlign::Center;
        s.valign = VAlign::Center;
        s.outline_size = 2.0f;
        s.outline_color = Theme::get().text_outline;
        canvas.draw_text({{}, size},
                         std::to_string(static_cast<int>(std::round(get_as_ratio() * 100.0))) + "%",
                         s);
    }
}

}  // namespace kv
