/*
 * Repacks pixels between Image, whose rows lie end to end, and SDL's 32-bit ARGB words, whose rows
 * lie a pitch in bytes apart. surface_of fills a new surface through write, the reverse of
 * image_of, and blender_for packs its tint with tint_of, so one word layout holds throughout.
 */
#include "engine/render/sdl/ArgbPixels.h"

namespace kv {

Image ArgbPixels::image_of(SDL_Surface* s) {
    Image img(s->w, s->h);
    Pixel* out = img.pixels().data();
    for (int y = 0; y < s->h; ++y, out += s->w) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(
            static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x) {
            const std::uint32_t v = row[x];
            // 0x80FF4020 becomes r 0xFF, g 0x40, b 0x20 and a 0x80.
            out[x] = Pixel{static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 8),
                           static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 24)};
        }
    }
    return img;
}

void ArgbPixels::write(const Image& img, void* out, int pitch) {
    const Pixel* in = img.pixels().data();
    for (int y = 0; y < img.get_height(); ++y, in += img.get_width()) {
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(out) + y * pitch);
        for (int x = 0; x < img.get_width(); ++x) {
            row[x] = static_cast<std::uint32_t>(in[x].a) << 24 |
                     static_cast<std::uint32_t>(in[x].r) << 16 |
                     static_cast<std::uint32_t>(in[x].g) << 8 | in[x].b;
        }
    }
}

SDL_Surface* ArgbPixels::surface_of(const Image& img) {
    // The caller owns the surface and has to free it.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, img.get_width(), img.get_height(), 32,
                                                    SDL_PIXELFORMAT_ARGB8888);
    if (s) {
        write(img, s->pixels, s->pitch);
    }
    return s;
}

std::uint32_t ArgbPixels::tint_of(SDL_Color c) {
    return (static_cast<std::uint32_t>(c.a) << 24) | (static_cast<std::uint32_t>(c.r) << 16) |
           (static_cast<std::uint32_t>(c.g) << 8) | c.b;
}

FrameBlender ArgbPixels::blender_for(BlendMode blend, SDL_Color c) {
    // Only Add has a mode of its own: Replace also comes out as Mix, so a caller that must
    // overwrite has to handle it first.
    return {blend == BlendMode::Add ? FrameBlender::Mode::Add : FrameBlender::Mode::Mix,
            tint_of(c)};
}

}  // namespace kv
