/*
 * Fills the control's own rectangle with its current colour.
 */
#include "engine/ui/ColorRect.h"

#include "engine/render/Canvas.h"

namespace kv {

void ColorRect::_draw(Canvas& canvas) {
    canvas.draw_rect({{}, get_size()}, color_);
}

}  // namespace kv
