/*
 * Turns SVG text into an RGBA Image with SDL_image. rasterise() gets the loader function, wraps
 * the caller's bytes in a read-only stream, has them drawn at the requested size and copies the
 * surface into an Image. Without a loader, stream or surface it returns no image and passes on
 * SDL's error text.
 */
#include "engine/render/SvgRasteriser.h"

#include <SDL.h>
#include <SDL_image.h>

#include "engine/core/Log.h"

namespace kv {

namespace {

using SvgLoader = SDL_Surface* (*)(SDL_RWops*, int, int);

// SDL_image brings every format it reads along (some twenty libraries, several milliseconds
// at every start): the desktop builds load it only when an SVG is not in the RasterDiskCache.
SvgLoader svg_loader() {
#ifdef __EMSCRIPTEN__
    return &IMG_LoadSizedSVG_RW;
#else
    // Looked up on the first call only; a failed lookup is kept as null too, so it is logged once.
    // The library stays loaded, since the pointer leads into its code.
    static const SvgLoader loader = [] {
        void* library = SDL_LoadObject("libSDL2_image-2.0.so.0");
        if (library == nullptr) {
            library = SDL_LoadObject("libSDL2_image.so");
        }
        void* fn = library ? SDL_LoadFunction(library, "IMG_LoadSizedSVG_RW") : nullptr;
        if (fn == nullptr) {
            log_error("Texture: no SVG rasteriser (SDL_image): {}", SDL_GetError());
        }
        return reinterpret_cast<SvgLoader>(fn);
    }();
    return loader;
#endif
}

// Leaves `surface` to the caller and frees only its own converted copy.
Image surface_to_image(SDL_Surface* surface) {
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) {
        return {};
    }
    Image img(rgba->w, rgba->h);
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y) {
        // SDL may pad its rows, so a row starts at y * pitch bytes here but at y * width pixels in
        // the Image.
        const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch;
        SDL_memcpy(&img.pixels()[static_cast<std::size_t>(y) * rgba->w], row,
                   static_cast<std::size_t>(rgba->w) * 4);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return img;
}

}  // namespace

bool SvgRasteriser::available() {
    return true;
}

// Version 2.6.3 gives 20603, taken from the headers the build used.
int SvgRasteriser::version() {
    return SDL_IMAGE_MAJOR_VERSION * 10000 + SDL_IMAGE_MINOR_VERSION * 100 + SDL_IMAGE_PATCHLEVEL;
}

std::optional<Image> SvgRasteriser::rasterise(std::span<const char> svg, int width, int height,
                                              std::string& error) {
    const SvgLoader load = svg_loader();
    SDL_RWops* rw = load ? SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size())) : nullptr;
    SDL_Surface* s = rw ? load(rw, width, height) : nullptr;
    if (rw) {
        // The loader leaves the stream open, so it is closed here whether or not the drawing
        // worked.
        SDL_RWclose(rw);
    }
    if (!s) {
        error = SDL_GetError();
        return std::nullopt;
    }
    Image img = surface_to_image(s);
    SDL_FreeSurface(s);
    return img;
}

}  // namespace kv
