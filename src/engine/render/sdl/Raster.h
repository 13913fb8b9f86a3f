#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/Image.h"

namespace kv {

/// One picture rasterised at one pixel size for the SDL canvas: its SDL texture and,
/// where the canvas draws it itself, its pixels.
struct Raster {
    /// Null until SDL draws it, for one kept as `argb` (see RasterCache::texture_of).
    mutable SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
    std::uint64_t last_used = 0;
    /// Its pixels, kept once it is drawn turned or stretched, or as it is rasterised
    /// for a headless frame (see RasterCache::load_pixels).
    mutable Image pixels;
    /// An opaque one's pixels as 0xAARRGGBB, where the canvas copies into the frame itself.
    std::vector<std::uint32_t> argb;
    /// Its pixels as a 0xAARRGGBB surface, kept once it is drawn stretched.
    mutable std::shared_ptr<SDL_Surface> surface;
};

}  // namespace kv
