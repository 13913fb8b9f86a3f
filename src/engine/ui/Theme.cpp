/*
 * Keeps the installed theme and builds the raised, card and groove shapes from rounded rectangles
 * painted back to front. One pointer serves the whole program and is read at each call, so a newly
 * set theme takes effect at the next drawing. Callers pass the main colours, while the drop shade
 * and the raised depth come from the installed theme.
 */
#include "engine/ui/Theme.h"

#include <algorithm>

#include "engine/render/Canvas.h"

namespace kv {

namespace {
Rect2 inset(Rect2 r, float d) {
    return {r.position + Vec2{d, d}, r.size - Vec2{2 * d, 2 * d}};
}
// Limits a radius to half the shorter side, so 22 on a 100x30 shape becomes 15. The lower bound
// matters because callers subtract border widths and may pass a negative radius.
float fit_radius(Rect2 r, float radius) {
    return std::max(0.0f, std::min({radius, r.size.x * 0.5f, r.size.y * 0.5f}));
}
const Theme* installed = nullptr;

}  // namespace

const Theme& Theme::get() {
    static const Theme fallback;
    return installed ? *installed : fallback;
}

void Theme::set(const Theme* theme) {
    installed = theme;
}

void Theme::draw_raised(Canvas& canvas, Rect2 rect, float radius, Color body, Color light,
                        Color shadow, bool pressed) {
    const Theme& t = get();
    // At depth 7 a resting face starts at the top of the rectangle with its base 7 lower. Pressed,
    // the depth is 2.1, so the face moves down 4.9 while the base stays put and the height is
    // unchanged.
    const float depth = pressed ? t.depth * 0.3f : t.depth;
    const Rect2 base{{rect.position.x, rect.position.y + t.depth},
                     {rect.size.x, rect.size.y - t.depth}};
    const Rect2 face{{rect.position.x, rect.position.y + t.depth - depth},
                     {rect.size.x, rect.size.y - t.depth}};
    const float r = fit_radius(face, radius);
    canvas.draw_rounded_rect({base.position + Vec2{0.0f, 3.0f}, base.size}, r, t.shade);
    canvas.draw_rounded_rect(base, r, shadow);
    canvas.draw_rounded_rect(face, r, body);
    // Gloss: a lighter upper half and a thin shine near the top edge.
    const Rect2 upper{face.position + Vec2{4.0f, 3.0f}, {face.size.x - 8.0f, face.size.y * 0.5f}};
    canvas.draw_rounded_rect(upper, fit_radius(upper, r - 3.0f), light.with_alpha(0.55f));
    const Rect2 shine{
        face.position + Vec2{r * 0.6f, 5.0f},
        {std::max(0.0f, face.size.x - r * 1.2f), std::min(6.0f, face.size.y * 0.12f)}};
    canvas.draw_rounded_rect(shine, shine.size.y * 0.5f, Color{1, 1, 1, 0.35f});
}

void Theme::draw_card(Canvas& canvas, Rect2 rect, float radius, Color fill, Color border,
                      float border_width) {
    const float r = fit_radius(rect, radius);
    canvas.draw_rounded_rect({rect.position + Vec2{0.0f, 8.0f}, rect.size}, r, get().shade);
    if (border_width > 0.0f) {
        // The ring is what the smaller fill leaves uncovered. Reducing the inner radius by the
        // border width keeps the ring even around the corners.
        canvas.draw_rounded_rect(rect, r, border);
        const Rect2 in = inset(rect, border_width);
        canvas.draw_rounded_rect(in, fit_radius(in, r - border_width), fill);
    } else {
        canvas.draw_rounded_rect(rect, r, fill);
    }
}

void Theme::draw_groove(Canvas& canvas, Rect2 rect, float radius, Color fill, Color border) {
    const float r = fit_radius(rect, radius);
    canvas.draw_rounded_rect(rect, r, border);
    const Rect2 in = inset(rect, 2.0f);
    canvas.draw_rounded_rect(in, fit_radius(in, r - 2.0f), fill);
    // The dark lip at the top makes the groove look sunken; a 16 high groove has 12 inside its
    // border, so the lip is 3.6 high.
    const Rect2 lip{in.position, {in.size.x, std::min(5.0f, in.size.y * 0.3f)}};
    canvas.draw_rounded_rect(lip, fit_radius(lip, r), Color{0, 0, 0, 0.25f});
}

}  // namespace kv
