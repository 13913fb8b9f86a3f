#pragma once

#include <optional>
#include <span>
#include <string>

#include "engine/render/Image.h"

namespace kv {

/// Paints our SVG art at a pixel size (SDL_image's rasteriser; builds without SDL have
/// none and draw nothing).
class SvgRasteriser {
  public:
    /// False in builds that cannot rasterise.
    static bool available();
    /// Names the rasteriser in cache keys, so an upgraded one paints afresh.
    static int version();
    /// `svg` painted `width` × `height` pixels large; nothing (and `error` says why) when it
    /// cannot be.
    static std::optional<Image> rasterise(std::span<const char> svg, int width, int height,
                                          std::string& error);
};

}  // namespace kv
