#include "engine/render/sdl/RasterCache.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/sdl/ArgbPixels.h"

namespace kv {

namespace {

constexpr float BUCKETS_PER_OCTAVE = 4.0f;

}  // namespace

void RasterCache::set_renderer(SDL_Renderer* renderer, bool headless) {
    renderer_ = renderer;
    headless_ = headless;
}

const Raster* RasterCache::raster_for(const TextureRef& texture, float scale, std::uint64_t frame) {
    if (!renderer_ || !texture) {
        return nullptr;
    }
    auto& entry = textures_[texture.get()];
    if (entry.owner.expired() || entry.owner.lock() != texture ||
        entry.version != texture->get_version()) {
        for (auto& [b, r] : entry.rasters) {
            if (r.texture) {
                SDL_DestroyTexture(r.texture);
            }
        }
        entry.rasters.clear();
        entry.owner = texture;
        entry.version = texture->get_version();
    }
    bool vector_art = texture->get_source() == Texture::Source::Svg ||
                      texture->get_source() == Texture::Source::Placeholder;
    int bucket = 0;
    int w = 0, h = 0;
    if (vector_art) {
        scale = std::clamp(scale, 1.0f / 64.0f, 64.0f);
        bucket = static_cast<int>(std::ceil(std::log2(scale) * BUCKETS_PER_OCTAVE - 1e-3f));
        float s = std::exp2(static_cast<float>(bucket) / BUCKETS_PER_OCTAVE);
        float fw = texture->get_width() * s, fh = texture->get_height() * s;
        float cap = std::max(fw, fh) > MAX_RASTER ? MAX_RASTER / std::max(fw, fh) : 1.0f;
        w = std::max(1, static_cast<int>(std::ceil(fw * cap)));
        h = std::max(1, static_cast<int>(std::ceil(fh * cap)));
    }
    if (auto it = entry.rasters.find(bucket); it != entry.rasters.end()) {
        it->second.last_used = frame;
        return &it->second;
    }
    // Bitmaps and painted images go up as they are; vector art is rasterised at the size.
    Image rasterised;
    const Image* pixels = texture->get_image();
    if (pixels == nullptr) {
        rasterised = texture->rasterize(w, h);
        pixels = &rasterised;
    }
    const Image& img = *pixels;
    if (img.is_empty()) {
        return nullptr;
    }
    // An opaque picture (a backdrop) goes up in the frame's own format, so drawing it is
    // a plain copy; translucent ones keep their format, whose blending rounds exactly.
    std::uint8_t alpha = 255;
    for (const Pixel& p : img.pixels()) {
        alpha &= p.a;  // no early exit, so the loop vectorises
    }
    const bool opaque = alpha == 255;
    const bool headless = headless_;
    SDL_Texture* t = nullptr;
    std::vector<std::uint32_t> argb;
    if (opaque && headless) {
        // A headless frame copies an opaque picture (a backdrop) itself (see
        // FrameRasteriser::copy_into_frame): it is converted once, into the canvas's own ARGB copy,
        // and goes up to SDL only if SDL ever draws it (see texture_of).
        argb.resize(img.pixels().size());
        ArgbPixels::write(img, argb.data(), img.get_width() * 4);
    } else {
        // Opaque pictures are written into the texture's own memory as they are converted:
        // SDL's general converter and a staging copy cost more than painting a backdrop.
        const Uint32 format = opaque ? SDL_PIXELFORMAT_ARGB8888 : SDL_PIXELFORMAT_RGBA32;
        t = SDL_CreateTexture(renderer_, format,
                              opaque ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC,
                              img.get_width(), img.get_height());
        if (!t) {
            log_once(LogLevel::Error, "texture upload",
                     fmt::format("Renderer: cannot create a texture: {}", SDL_GetError()));
            return nullptr;
        }
        void* locked = nullptr;
        int pitch = 0;
        if (opaque && SDL_LockTexture(t, nullptr, &locked, &pitch) == 0) {
            ArgbPixels::write(img, locked, pitch);
            SDL_UnlockTexture(t);
        } else if (!opaque) {
            SDL_UpdateTexture(t, nullptr, img.pixels().data(), img.get_width() * 4);
        } else {
            SDL_DestroyTexture(t);
            log_once(LogLevel::Error, "texture upload",
                     fmt::format("Renderer: cannot write a texture: {}", SDL_GetError()));
            return nullptr;
        }
        SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    }
    Raster& r = entry.rasters[bucket] =
        Raster{t, img.get_width(), img.get_height(), frame, {}, std::move(argb), {}};
    // A headless frame stretches and turns pictures from their pixels (see `load_pixels`):
    // art rasterised here keeps its pixels rather than being rasterised again there.
    if (headless && pixels == &rasterised) {
        r.pixels = std::move(rasterised);
    }
    return &r;
}

SDL_Texture* RasterCache::texture_of(const Raster& raster) {
    if (raster.texture || raster.argb.empty()) {
        return raster.texture;
    }
    SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                       SDL_TEXTUREACCESS_STATIC, raster.width, raster.height);
    if (!t || SDL_UpdateTexture(t, nullptr, raster.argb.data(), raster.width * 4) != 0) {
        log_once(LogLevel::Error, "texture upload",
                 fmt::format("Renderer: cannot create a texture: {}", SDL_GetError()));
        if (t) {
            SDL_DestroyTexture(t);
        }
        return nullptr;
    }
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    return raster.texture = t;
}

bool RasterCache::load_pixels(const TextureRef& tex, const Raster& raster) {
    if (!raster.pixels.is_empty()) {
        return true;
    }
    const bool vector_art = tex->get_source() == Texture::Source::Svg ||
                            tex->get_source() == Texture::Source::Placeholder;
    raster.pixels = vector_art ? tex->rasterize(raster.width, raster.height) : tex->rasterize(0, 0);
    if (raster.pixels.get_width() != raster.width || raster.pixels.get_height() != raster.height) {
        raster.pixels = Image();
        return false;
    }
    return true;
}

void RasterCache::purge(std::uint64_t frame, std::uint64_t keep_frames) {
    for (auto it = textures_.begin(); it != textures_.end();) {
        auto& e = it->second;
        bool expired = e.owner.expired();
        for (auto r = e.rasters.begin(); r != e.rasters.end();) {
            if (expired || frame - r->second.last_used > keep_frames) {
                if (r->second.texture) {
                    SDL_DestroyTexture(r->second.texture);
                }
                r = e.rasters.erase(r);
            } else {
                ++r;
            }
        }
        it = e.rasters.empty() ? textures_.erase(it) : std::next(it);
    }
}

void RasterCache::clear(bool destroy) {
    if (destroy) {
        for (auto& [k, e] : textures_) {
            for (auto& [b, r] : e.rasters) {
                if (r.texture) {
                    SDL_DestroyTexture(r.texture);
                }
            }
        }
    }
    textures_.clear();
}

}  // namespace kv
