#pragma once

#include <SDL.h>

#include <cstdint>
#include <map>
#include <memory>

#include "engine/render/Texture.h"
#include "engine/render/sdl/Raster.h"

namespace kv {

/// The rasters of the textures an SDL canvas draws: vector art rasterised per size
/// bucket (quarter-octave steps, so a picture is never more than ~19% oversampled),
/// bitmaps as they are. A texture's rasters are remade when it changes and dropped when
/// it is gone or unused for a while.
class RasterCache {
  public:
    /// Rasters larger than this many pixels a side are made smaller.
    static constexpr int MAX_RASTER = 4096;

    /// Draws with `renderer`; `headless` when the frame is a surface the canvas writes
    /// itself, which keeps opaque rasters as pixels and rasterised art's pixels.
    void set_renderer(SDL_Renderer* renderer, bool headless);
    /// A raster of `texture` good for drawing it at `scale` pixels per natural unit, marked
    /// used in `frame`; null when it cannot be made.
    const Raster* raster_for(const TextureRef& texture, float scale, std::uint64_t frame);
    /// The SDL texture of `raster`, uploaded from its `argb` copy the first time SDL draws
    /// it; null when it cannot be made.
    SDL_Texture* texture_of(const Raster& raster);
    /// Loads `raster.pixels` when they are not kept yet; false when it cannot.
    static bool load_pixels(const TextureRef& tex, const Raster& raster);
    /// Drops rasters unused for more than `keep_frames` frames before `frame`, and those of
    /// textures that are gone.
    void purge(std::uint64_t frame, std::uint64_t keep_frames);
    /// Drops every raster, destroying their SDL textures when `destroy` (else they went
    /// with their renderer).
    void clear(bool destroy);

  private:
    struct Entry {
        std::weak_ptr<Texture> owner;
        std::uint64_t version = 0;
        std::map<int, Raster> rasters;  // by size bucket
    };

    SDL_Renderer* renderer_ = nullptr;
    bool headless_ = false;
    std::map<const Texture*, Entry> textures_;
};

}  // namespace kv
