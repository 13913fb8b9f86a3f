/*
 * Lays out text blocks and keeps their line rasters as textures. pieces() takes the broken lines
 * from layout_for() and a raster per line from line_raster(), then places them in the box; its
 * results point into the cache, so they hold only until purge() or clear() drops the entry. Both
 * caches stamp entries with the frame of their last use, which purge() compares. The renderer must
 * be set before the first raster is made.
 */
#include "engine/render/sdl/TextCache.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/core/Hasher.h"
#include "engine/render/RasterDiskCache.h"
#include "engine/render/TextMetrics.h"
#include "engine/render/sdl/ArgbPixels.h"
#include "engine/render/sdl/FontCache.h"

namespace kv {

namespace {

// Text lines drawn by this many first frames come from, and go to, the RasterDiskCache.
constexpr std::uint64_t KEPT_TEXT_FRAMES = 2;

}  // namespace

std::vector<TextCache::Piece> TextCache::pieces(Rect2 box, std::string_view text,
                                                const TextStyle& style, float pixels_per_unit,
                                                std::uint64_t frame) {
    std::vector<Piece> pieces;
    const float k = pixels_per_unit;
    // Size 20 at 1.5 pixels per unit becomes a 30-pixel font; the clamp keeps tiny or huge scales
    // within 1 to 512.
    int px = std::clamp(static_cast<int>(std::lround(style.size * k)), 1, 512);
    // A requested outline stays at least one pixel wide, however small the scale.
    int outline_px = style.outline_size > 0
                         ? std::max(1, static_cast<int>(std::lround(style.outline_size * k)))
                         : 0;
    // A wrap width of 0 stands for unwrapped text. The reference stays good through the loop,
    // which adds only to the raster map.
    const auto& lines = layout_for(text, style.size, style.wrap ? box.size.x : 0.0f, frame);
    float lh = TextMetrics::line_height(style.size, style.line_spacing);
    float block_h = lh * static_cast<float>(lines.size());
    float y = box.position.y;
    // Two lines of 30 in a box 100 high leave 40 free, so centred text starts 20 lower. Text
    // taller than the box makes this negative and sticks out above.
    if (box.size.y > 0.0f) {
        float free = box.size.y - block_h;
        y += style.valign == VAlign::Center   ? free * 0.5f
             : style.valign == VAlign::Bottom ? free
                                              : 0.0f;
    }
    const float align_f = style.align == HAlign::Center  ? 0.5f
                          : style.align == HAlign::Right ? 1.0f
                                                         : 0.0f;
    for (const std::string& line : lines) {
        if (!line.empty()) {
            TTF_Font* font = FontCache::get().font_for(line, px);
            const Raster* fill = font ? line_raster(font, line, frame) : nullptr;
            if (fill) {
                Vec2 size{static_cast<float>(fill->width) / k,
                          static_cast<float>(fill->height) / k};
                // Without a box width, position.x is the anchor itself: right-aligned text 80 wide
                // at x = 100 starts at 20.
                float x = box.position.x +
                          (box.size.x > 0 ? (box.size.x - size.x) * align_f : -size.x * align_f);
                Vec2 at{x, y + (lh - size.y) * 0.5f};
                // The shadow is the fill's own raster in another colour, so it costs no extra
                // texture.
                if (style.shadow_offset.length_squared() > 0.0f) {
                    pieces.push_back({fill, at + style.shadow_offset, style.shadow_color, k});
                }
                if (outline_px > 0) {
                    TTF_Font* of = FontCache::get().font_for(line, px, outline_px);
                    if (const Raster* o = of ? line_raster(of, line, frame) : nullptr) {
                        // The outline raster reaches outline_px beyond the fill on each side;
                        // moving it up and left by that much, in local units, centres it on the
                        // fill.
                        float off = static_cast<float>(outline_px) / k;
                        pieces.push_back({o, at - Vec2{off, off}, style.outline_color, k});
                    }
                }
                pieces.push_back({fill, at, style.color, k});
            }
        }
        // Empty lines have no raster but still take up their height.
        y += lh;
    }
    return pieces;
}

const Raster* TextCache::line_raster(TTF_Font* font, const std::string& line, std::uint64_t frame) {
    auto key = std::make_pair(font, line);
    if (auto it = lines_.find(key); it != lines_.end()) {
        it->second.last_used = frame;
        return &it->second;
    }
    // The lines the start draws are kept on disk for the next start; later ones come and go
    // with play (counters, typed names) and are not worth a file each.
    RasterDiskCache& kept = RasterDiskCache::get();
    // A key of 0 switches the disk off for this line, both for reading and for storing.
    const std::uint64_t font_key = frame <= KEPT_TEXT_FRAMES ? FontCache::get().key_of(font) : 0;
    const std::uint64_t disk_key = Hasher().add(font_key).add(std::string_view(line)).value();
    SDL_Surface* s = nullptr;
    if (font_key != 0) {
        if (std::optional<Image> img = kept.find(disk_key)) {
            s = ArgbPixels::surface_of(*img);
        }
    }
    if (!s) {
        // Rendered in white so that one raster serves every colour, by tinting when it is drawn.
        s = TTF_RenderUTF8_Blended(font, line.c_str(), SDL_Color{255, 255, 255, 255});
        if (!s) {
            return nullptr;
        }
        if (font_key != 0 && s->format->format == SDL_PIXELFORMAT_ARGB8888) {
            kept.store(disk_key, ArgbPixels::image_of(s));
        }
    }
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, s);
    Raster r{t, s->w, s->h, frame, {}, {}, {}};
    SDL_FreeSurface(s);
    // A failed upload is not cached, so the next draw of this line tries again.
    if (!t) {
        return nullptr;
    }
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    return &(lines_[key] = r);
}

const std::vector<std::string>& TextCache::layout_for(std::string_view text, float size,
                                                      float wrap_width, std::uint64_t frame) {
    auto key = std::make_tuple(std::string(text), size, wrap_width);
    auto it = layouts_.find(key);
    if (it == layouts_.end()) {
        Layout layout{TextMetrics::layout_lines(text, size, wrap_width), 0};
        it = layouts_.emplace(std::move(key), std::move(layout)).first;
    }
    // Being stamped on each lookup keeps a layout alive for as long as its text is drawn.
    it->second.last_used = frame;
    return it->second.lines;
}

void TextCache::purge(std::uint64_t frame, std::uint64_t keep_frames) {
    // With keep_frames 100, an entry last used in frame 50 survives frame 150 and goes in 151. The
    // subtraction is unsigned, so `frame` must not be earlier than a stamp.
    std::erase_if(layouts_,
                  [&](const auto& entry) { return frame - entry.second.last_used > keep_frames; });
    for (auto it = lines_.begin(); it != lines_.end();) {
        if (frame - it->second.last_used > keep_frames) {
            // Raster holds a plain pointer, so erasing the entry alone would leave the texture
            // allocated.
            SDL_DestroyTexture(it->second.texture);
            it = lines_.erase(it);
        } else {
            ++it;
        }
    }
}

void TextCache::clear(bool destroy) {
    if (destroy) {
        for (auto& [k, r] : lines_) {
            SDL_DestroyTexture(r.texture);
        }
    }
    lines_.clear();
    layouts_.clear();
}

}  // namespace kv
