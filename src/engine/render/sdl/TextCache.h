#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Rect2.h"
#include "engine/render/TextStyle.h"
#include "engine/render/sdl/Raster.h"

namespace kv {

/// The text of an SDL canvas: each line rasterised once per font and size (the lines
/// the first frames draw also kept on disk for the next start), and blocks broken into
/// lines once while they are in use (wrapping measures every word).
class TextCache {
  public:
    /// One raster of a text block (a line's fill, outline or shadow) and where it goes.
    struct Piece {
        const Raster* raster;
        Vec2 at;
        Color color;
        float pixels_per_unit;
        Vec2 size() const {
            return {static_cast<float>(raster->width) / pixels_per_unit,
                    static_cast<float>(raster->height) / pixels_per_unit};
        }
    };

    void set_renderer(SDL_Renderer* renderer) { renderer_ = renderer; }
    /// The rasters of `text` laid out in `box` in `style`, at `pixels_per_unit` pixels per
    /// local unit, in drawing order (shadows and outlines under their fill); marked used
    /// in `frame`.
    std::vector<Piece> pieces(Rect2 box, std::string_view text, const TextStyle& style,
                              float pixels_per_unit, std::uint64_t frame);
    /// Drops what was unused for more than `keep_frames` frames before `frame`.
    void purge(std::uint64_t frame, std::uint64_t keep_frames);
    /// Drops everything, destroying the SDL textures when `destroy` (else they went with
    /// their renderer).
    void clear(bool destroy);

  private:
    struct Layout {
        std::vector<std::string> lines;
        std::uint64_t last_used = 0;
    };

    const Raster* line_raster(TTF_Font* font, const std::string& line, std::uint64_t frame);
    const std::vector<std::string>& layout_for(std::string_view text, float size, float wrap_width,
                                               std::uint64_t frame);

    SDL_Renderer* renderer_ = nullptr;
    std::map<std::pair<TTF_Font*, std::string>, Raster> lines_;
    std::map<std::tuple<std::string, float, float>, Layout> layouts_;  // text, size, wrap width
};

}  // namespace kv
