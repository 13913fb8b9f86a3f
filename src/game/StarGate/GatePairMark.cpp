/*
 * Draws a pair's number on a ringed disc and cancels the parent gate's turn. Until set_pair gives
 * it a number, nothing is drawn.
 */
#include "game/StarGate/GatePairMark.h"

#include "engine/render/Canvas.h"
#include "engine/render/TextStyle.h"

namespace kv {

GatePairMark::GatePairMark() : Node2D("PairMark") {
    set_position(CORNER);
}

void GatePairMark::set_pair(int number, Color ring) {
    text_ = std::to_string(number);
    ring_ = ring;
}

void GatePairMark::hold_still(float gate_rotation) {
    set_rotation(-gate_rotation);
    // The offset turns back too: after a quarter turn it is (-30, -30), which the gate's own
    // rotation carries to (30, -30).
    set_position(CORNER.rotated(-gate_rotation));
}

void GatePairMark::_draw(Canvas& canvas) {
    if (text_.empty()) {
        return;
    }
    canvas.draw_circle({}, RADIUS + 3.0f, ring_);
    canvas.draw_circle({}, RADIUS, Color{0.05f, 0.06f, 0.16f, 0.92f});
    TextStyle style;
    style.size = 28.0f;
    style.align = HAlign::Center;
    style.valign = VAlign::Center;
    style.outline_size = 2.0f;
    canvas.draw_text(Rect2{{-RADIUS, -RADIUS}, {2.0f * RADIUS, 2.0f * RADIUS}}, text_, style);
}

}  // namespace kv
