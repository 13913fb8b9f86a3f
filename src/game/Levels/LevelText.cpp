/*
 * Draws a single line of text centred on the node's origin, with an outline that scales with the
 * font size.
 */
#include "game/Levels/LevelText.h"

#include "engine/render/Canvas.h"
#include "engine/render/TextStyle.h"

namespace kv {

void LevelText::_draw(Canvas& canvas) {
    TextStyle style;
    style.size = size_;
    style.color = color_;
    style.align = HAlign::Center;
    style.valign = VAlign::Center;
    style.outline_size = size_ / 24.0f;
    // At the default size of 160 the box spans -640 to 640 across and -160 to 160 down.
    const float half = size_ * 4.0f;
    canvas.draw_text(Rect2{-half, -size_, 2.0f * half, 2.0f * size_}, text_, style);
}

}  // namespace kv
