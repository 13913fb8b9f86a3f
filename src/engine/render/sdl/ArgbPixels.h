#pragma once

#include <SDL.h>

#include <cstdint>

#include "engine/render/Canvas.h"
#include "engine/render/FrameBlender.h"
#include "engine/render/Image.h"

namespace kv {

/// Conversions between the engine's RGBA images and SDL's 0xAARRGGBB words, the format
/// of a headless frame, of the text library's lines and of the canvas's own blending.
class ArgbPixels {
  public:
    /// A line of text as the text library draws it (32-bit ARGB words) as an image.
    static Image image_of(SDL_Surface* s);
    /// Writes `img` as rows of 32-bit ARGB words, `pitch` bytes apart, from `out`.
    static void write(const Image& img, void* out, int pitch);
    /// A new ARGB surface holding `img` (null when SDL cannot make one).
    static SDL_Surface* surface_of(const Image& img);
    /// A vertex colour as the 0xAARRGGBB tint of FrameBlender.
    static std::uint32_t tint_of(SDL_Color c);
    /// What the canvas's own loops blend with, for drawing in `blend` tinted `c`.
    static FrameBlender blender_for(BlendMode blend, SDL_Color c);
};

}  // namespace kv
