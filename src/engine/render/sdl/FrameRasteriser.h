#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Rect2.h"
#include "engine/core/Transform2D.h"
#include "engine/render/Canvas.h"
#include "engine/render/sdl/ClipStack.h"
#include "engine/render/sdl/GeometryBatch.h"
#include "engine/render/sdl/PictureCache.h"
#include "engine/render/sdl/Raster.h"

namespace kv {

class Window;

/// The SDL canvas's own drawing of pictures, where its loops beat SDL's: a headless
/// frame is a surface the canvas may write itself (its loops cost a fraction of SDL's per
/// pixel and almost nothing per call), and a turned picture is sampled per pixel rather
/// than drawn as textured triangles. Each drawing gives the pixels SDL would have drawn;
/// where one cannot, it returns false and the canvas draws triangles instead.
class FrameRasteriser {
  public:
    /// The frame's own pixels, where the canvas writes them itself.
    struct FramePixels {
        std::uint32_t* pixels = nullptr;
        int pitch = 0;  // pixels per row
        SDL_Rect area;  // what may be drawn: the frame within the clip
        std::uint32_t* row(int y) const { return pixels + static_cast<std::ptrdiff_t>(y) * pitch; }
    };

    FrameRasteriser(Window& window, const ClipStack& clips);
    FrameRasteriser(const FrameRasteriser&) = delete;
    FrameRasteriser& operator=(const FrameRasteriser&) = delete;

    /// The renderer to draw with, and the shapes waiting for it (pictures join them).
    void set_renderer(SDL_Renderer* renderer, GeometryBatch* batch);
    /// Drops the scratch texture, destroying it when `destroy` (else it went with its
    /// renderer).
    void clear(bool destroy);
    /// While a picture is painted (see SdlCanvas::cached) nothing is drawn into the frame.
    void set_painting_picture(bool painting) { painting_picture_ = painting; }
    bool is_painting_picture() const { return painting_picture_; }

    /// The frame's pixels when the canvas may blend into them itself (a headless frame,
    /// not a picture being painted), SDL's pending drawing done; false otherwise.
    bool direct_frame(FramePixels& out);
    /// Copies a picture whose drawing has its local origin at pixel (ox, oy), tinted `c`.
    void blit(const PictureCache::Picture& picture, int ox, int oy, SDL_Color c, BlendMode blend);
    /// Copies an opaque raster drawn at its own pixel size under `to_px` (a backdrop)
    /// straight into the frame; false when it cannot.
    bool copy_into_frame(const Raster& raster, const Transform2D& to_px, Rect2 dest, Vec2 uv0,
                         Vec2 uv1, SDL_Color col, BlendMode blend);
    /// Draws a whole picture stretched along the axes into the frame: stretched by SDL's
    /// own stretcher into a scratch surface, then blended, which is what SDL's renderer
    /// does but without its per-draw conversions and allocations.
    bool stretched_quad(const TextureRef& tex, const Raster& raster, Vec2 a, Vec2 b,
                        const Transform2D& to_px, SDL_Color col, BlendMode blend);
    /// Draws a turned picture by sampling it per pixel, straight into a headless frame or
    /// into a scratch texture copied by SDL: SDL's textured triangles cost many times more
    /// per pixel.
    bool turned_quad(const TextureRef& tex, const Raster& raster, const Transform2D& to_px,
                     Rect2 dest, Vec2 uv0, Vec2 uv1, SDL_Color col, BlendMode blend);

  private:
    Window& window_;
    const ClipStack& clips_;
    GeometryBatch* batch_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    bool painting_picture_ = false;
    SDL_Texture* scratch_ = nullptr;  // streaming, for turned_quad
    int scratch_w_ = 0, scratch_h_ = 0;
    std::vector<Pixel> scratch_pixels_;
    std::vector<std::uint32_t> row_pixels_;  // one sampled row (turned_quad)
    std::shared_ptr<SDL_Surface> stretch_;   // scratch of stretched_quad
};

}  // namespace kv
