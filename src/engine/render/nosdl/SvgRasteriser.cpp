// Builds without SDL (flight tools for other processors) rasterise nothing: an SVG's
// natural size is all they need of it.
#include "engine/render/SvgRasteriser.h"

namespace kv {

bool SvgRasteriser::available() {
    return false;
}

int SvgRasteriser::version() {
    return 0;
}

std::optional<Image> SvgRasteriser::rasterise(std::span<const char>, int, int, std::string& error) {
    error = "no SVG rasteriser in this build";
    return std::nullopt;
}

}  // namespace kv
