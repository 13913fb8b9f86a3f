/*
 * Keeps nested clips as whole-pixel rectangles, each already cut to its parent, so the last one
 * alone decides what shows. push and pop pass it on to the renderer through set_clip, and
 * shuts_all_ marks a current clip with no pixels. While that flag is set, push and pop leave the
 * renderer's clip alone, so drawing code has to ask the stack first.
 */
#include "engine/render/sdl/ClipStack.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace kv {

void ClipStack::push(Rect2 rect, const Transform2D& to_px) {
    Vec2 a = rect.position, b = rect.end();
    const Vec2 corners[4] = {{a.x, a.y}, {b.x, a.y}, {b.x, b.y}, {a.x, b.y}};
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (const Vec2& c : corners) {
        Vec2 p = to_px.xform(c);
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    // Rounds outwards so that partly covered pixels stay in: 10.2 to 20.5 gives x 10 and width 11.
    SDL_Rect r{static_cast<int>(std::floor(x0)), static_cast<int>(std::floor(y0)), 0, 0};
    r.w = static_cast<int>(std::ceil(x1)) - r.x;
    r.h = static_cast<int>(std::ceil(y1)) - r.y;
    if (!rects_.empty()) {
        SDL_Rect out;
        if (!SDL_IntersectRect(&rects_.back(), &r, &out)) {
            // An empty clip is still pushed, so that each push keeps its matching pop.
            out = {rects_.back().x, rects_.back().y, 0, 0};
        }
        r = out;
    }
    rects_.push_back(r);
    shuts_all_ = r.w <= 0 || r.h <= 0;
    if (renderer_ && !shuts_all_) {
        set_clip(&r);
    }
}

void ClipStack::pop() {
    if (rects_.empty()) {
        return;
    }
    rects_.pop_back();
    // The parent uncovered here may itself be empty.
    shuts_all_ = !rects_.empty() && (rects_.back().w <= 0 || rects_.back().h <= 0);
    if (renderer_ && !shuts_all_) {
        set_clip(rects_.empty() ? nullptr : &rects_.back());
    }
}

void ClipStack::clear() {
    if (!rects_.empty() && renderer_) {
        set_clip(nullptr);
    }
    rects_.clear();
    shuts_all_ = false;
}

void ClipStack::swap(ClipStack& other) {
    rects_.swap(other.rects_);
    std::swap(shuts_all_, other.shuts_all_);
}

void ClipStack::apply() const {
    if (renderer_) {
        set_clip(rects_.empty() ? nullptr : &rects_.back());
    }
}

void ClipStack::set_clip(const SDL_Rect* rect) const {
    if (batch_) {
        batch_->flush();
    }
    SDL_RenderSetClipRect(renderer_, rect);
}

bool ClipStack::clip(SDL_Rect& area) const {
    if (shuts_all_) {
        area.w = area.h = 0;
        return false;
    }
    if (!rects_.empty() && !SDL_IntersectRect(&rects_.back(), &area, &area)) {
        area.w = area.h = 0;
        return false;
    }
    return true;
}

}  // namespace kv
