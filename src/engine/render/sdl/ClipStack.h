#pragma once

#include <SDL.h>

#include <vector>

#include "engine/core/Rect2.h"
#include "engine/core/Transform2D.h"
#include "engine/render/sdl/GeometryBatch.h"

namespace kv {

/// The canvas's nested clip rectangles in window pixels, each within the one below,
/// kept as SDL's renderer clip.
class ClipStack {
  public:
    /// The renderer whose clip follows the stack (null: none), and the shapes waiting for it,
    /// which go before the clip changes.
    void set_renderer(SDL_Renderer* renderer, GeometryBatch* batch) {
        renderer_ = renderer;
        batch_ = batch;
    }

    /// Clips to local `rect` (its pixel bounds under `to_px`) within the current clip.
    void push(Rect2 rect, const Transform2D& to_px);
    void pop();
    /// Drops every clip rectangle.
    void clear();
    /// Trades contents with `other` (the renderer's clip is left as it is; see `apply`).
    void swap(ClipStack& other);
    /// Sets the renderer's clip to the current one.
    void apply() const;

    bool is_empty() const { return rects_.empty(); }
    /// True while the current clip holds no pixel: nothing may be drawn.
    bool shuts_all() const { return shuts_all_; }
    /// The current clip (the stack must not be empty).
    const SDL_Rect& top() const { return rects_.back(); }
    /// `area` cut to the current clip; false when nothing of it is left.
    bool clip(SDL_Rect& area) const;

  private:
    /// Sets SDL's clip (after what waits to be drawn under the old one).
    void set_clip(const SDL_Rect* rect) const;

    SDL_Renderer* renderer_ = nullptr;
    GeometryBatch* batch_ = nullptr;
    std::vector<SDL_Rect> rects_;
    bool shuts_all_ = false;
};

}  // namespace kv
