/*
 * Draws pictures and rasters by writing the window's frame pixels itself where it can, and in some
 * cases through SDL textures otherwise. direct_frame decides which: it grants the pixels only
 * after what was queued before has been drawn, so the order of drawing holds. copy_into_frame
 * takes unscaled quads, stretched_quad scaled upright ones and turned_quad other affine
 * placements. Each returns true when the quad is dealt with, even if nothing shows, and false with
 * nothing of it drawn, so that it can be drawn another way. The scratch texture and stretch
 * surface are kept between calls and grow as needed.
 */
#include "engine/render/sdl/FrameRasteriser.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "engine/render/FrameBlender.h"
#include "engine/render/Window.h"
#include "engine/render/sdl/ArgbPixels.h"
#include "engine/render/sdl/RasterCache.h"

namespace kv {

FrameRasteriser::FrameRasteriser(Window& window, const ClipStack& clips)
    : window_(window), clips_(clips) {}

void FrameRasteriser::set_renderer(SDL_Renderer* renderer, GeometryBatch* batch) {
    renderer_ = renderer;
    batch_ = batch;
}

// SDL frees a renderer's textures along with it, so after that destroy must be false and only the
// handle is dropped. The stretch surface is plain memory, not tied to a renderer, and stays.
void FrameRasteriser::clear(bool destroy) {
    if (destroy && scratch_) {
        SDL_DestroyTexture(scratch_);
    }
    scratch_ = nullptr;
    scratch_w_ = scratch_h_ = 0;
}

bool FrameRasteriser::direct_frame(FramePixels& out) {
    SDL_Surface* frame = window_.get_frame_surface();
    // Pictures being painted and other render targets are not the window's frame, so writing its
    // pixels then would put the drawing in the wrong place.
    if (!frame || !renderer_ || painting_picture_ || SDL_GetRenderTarget(renderer_) != nullptr) {
        return false;
    }
    // The batch hands its shapes to SDL, then SDL carries out its own queue. In the other order,
    // or without either, older shapes could land over the pixels written next.
    batch_->flush();
    SDL_RenderFlush(renderer_);
    out.pixels = static_cast<std::uint32_t*>(frame->pixels);
    out.pitch = frame->pitch / 4;
    out.area = {0, 0, frame->w, frame->h};
    // A shut clip leaves an empty area and still returns true; the callers' intersections then
    // come out empty.
    clips_.clip(out.area);
    return true;
}

void FrameRasteriser::blit(const PictureCache::Picture& p, int ox, int oy, SDL_Color c,
                           BlendMode blend) {
    if (c.a == 0) {
        return;
    }
    // A picture without a texture keeps its pixels in memory, and here these can only be written
    // into the frame itself. Without direct access nothing is drawn.
    if (!p.texture) {
        FramePixels f;
        const SDL_Rect dst{ox + p.offset_x, oy + p.offset_y, p.width, p.height};
        SDL_Rect part;
        if (!direct_frame(f) || !SDL_IntersectRect(&dst, &f.area, &part)) {
            return;
        }
        const FrameBlender blender = ArgbPixels::blender_for(blend, c);
        for (int y = part.y; y < part.y + part.h; ++y) {
            // Skips what the clip or the frame's edge cuts off: with dst.x at -3 and part.x at 0,
            // each row starts 3 words in.
            const std::size_t from =
                static_cast<std::size_t>(y - dst.y) * p.width + (part.x - dst.x);
            blender.row(f.row(y) + part.x, p.pixels.data() + from, part.w);
        }
        return;
    }
    const SDL_BlendMode mode = blend == BlendMode::Add ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
    const SDL_Rect dst{ox + p.offset_x, oy + p.offset_y, p.width, p.height};
    if (batch_->is_batching()) {
        // As the copy below draws it, but as geometry that joins its neighbours' batch.
        const float tw = static_cast<float>(p.texture_width);
        const float th = static_cast<float>(p.texture_height);
        // The area is in texels and geometry wants fractions: x 64 and width 32 in a texture 256
        // wide give u from 0.25 to 0.375.
        const float u0 = p.area.x / tw, v0 = p.area.y / th;
        const float u1 = (p.area.x + p.area.w) / tw, v1 = (p.area.y + p.area.h) / th;
        const float x0 = static_cast<float>(dst.x), y0 = static_cast<float>(dst.y);
        const float x1 = static_cast<float>(dst.x + dst.w), y1 = static_cast<float>(dst.y + dst.h);
        batch_->add(p.texture, mode,
                    {{{x0, y0}, c, {u0, v0}},
                     {{x1, y0}, c, {u1, v0}},
                     {{x1, y1}, c, {u1, v1}},
                     {{x0, y1}, c, {u0, v1}}},
                    {0, 1, 2, 0, 2, 3});
        return;
    }
    SDL_SetTextureColorMod(p.texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(p.texture, c.a);
    SDL_SetTextureBlendMode(p.texture, mode);
    SDL_RenderCopy(renderer_, p.texture, nullptr, &dst);
}

// Handles quads whose texels match window pixels one to one, so rows need no sampling. Turned or
// sheared quads and reversed texture coordinates are refused at once.
bool FrameRasteriser::copy_into_frame(const Raster& raster, const Transform2D& t, Rect2 dest,
                                      Vec2 uv0, Vec2 uv1, SDL_Color col, BlendMode blend) {
    if (t.x.y != 0.0f || t.y.x != 0.0f || uv0.x > uv1.x || uv0.y > uv1.y) {
        return false;
    }
    // Texel (i, j) must land on pixel (i + dx, j + dy): a whole-pixel shift, no scaling.
    const Vec2 p0 = t.xform(dest.position), p1 = t.xform(dest.end());
    const float tx0 = uv0.x * static_cast<float>(raster.width),
                tx1 = uv1.x * static_cast<float>(raster.width);
    const float ty0 = uv0.y * static_cast<float>(raster.height),
                ty1 = uv1.y * static_cast<float>(raster.height);
    // A raster 100 wide with u from 0.25 to 0.75 uses texels 25 to 75. Drawn from pixel 40 to 90,
    // both ends shift by 15 and it passes; drawn to 91, the far end is off by 1 and it is refused,
    // as that would need scaling.
    const float fx = std::round(p0.x - tx0), fy = std::round(p0.y - ty0);
    constexpr float EPS = 1e-3f;
    if (std::fabs(p0.x - tx0 - fx) > EPS || std::fabs(p0.y - ty0 - fy) > EPS ||
        std::fabs(p1.x - tx1 - fx) > EPS || std::fabs(p1.y - ty1 - fy) > EPS) {
        return false;
    }
    FramePixels frame;
    if (!direct_frame(frame)) {
        return false;
    }
    if (col.a == 0) {
        return true;
    }
    const SDL_Rect src{static_cast<int>(std::lround(tx0)), static_cast<int>(std::lround(ty0)),
                       static_cast<int>(std::lround(tx1 - tx0)),
                       static_cast<int>(std::lround(ty1 - ty0))};
    const int dx = static_cast<int>(fx), dy = static_cast<int>(fy);
    const SDL_Rect dst{src.x + dx, src.y + dy, src.w, src.h};
    SDL_Rect part;
    if (!SDL_IntersectRect(&dst, &frame.area, &part)) {
        return true;
    }
    const FrameBlender blender = ArgbPixels::blender_for(blend, col);
    const bool copy = blend == BlendMode::Replace ||
                      (blend == BlendMode::Mix && ArgbPixels::tint_of(col) == 0xffffffffu);
    for (int y = part.y; y < part.y + part.h; ++y) {
        const std::uint32_t* from =
            raster.argb.data() + static_cast<std::size_t>(y - dy) * raster.width + (part.x - dx);
        if (copy) {
            FrameBlender::copy(frame.row(y) + part.x, from, part.w);
        } else {
            blender.row(frame.row(y) + part.x, from, part.w);
        }
    }
    return true;
}

// Scales an upright quad with SDL's own linear stretch and blends the result. It takes no texture
// coordinates: the whole raster is stretched, so it suits only quads that show all of it.
bool FrameRasteriser::stretched_quad(const TextureRef& tex, const Raster& raster, Vec2 a, Vec2 b,
                                     const Transform2D& to_px, SDL_Color col, BlendMode blend) {
    if (blend == BlendMode::Replace || to_px.x.y != 0.0f || to_px.y.x != 0.0f) {
        return false;
    }
    // The window pixels SDL covers: its vertices' corner, and their distance, cut to whole pixels.
    const Vec2 p0 = to_px.xform(a), p1 = to_px.xform(b);
    // A quad from 10.7 to 50.2 starts at pixel 10 and is 39 wide, the cut of 39.5, not the 40 that
    // cutting both ends would give.
    const SDL_Rect dst{static_cast<int>(p0.x), static_cast<int>(p0.y),
                       static_cast<int>(p1.x - p0.x), static_cast<int>(p1.y - p0.y)};
    if (!(p1.x - p0.x >= 1.0f && p1.y - p0.y >= 1.0f) || dst.w > RasterCache::MAX_RASTER ||
        dst.h > RasterCache::MAX_RASTER || (dst.w == raster.width && dst.h == raster.height)) {
        return false;  // mirrored, degenerate, huge, or not stretched at all
    }
    FramePixels frame;
    if (!direct_frame(frame)) {
        return false;
    }
    // Within a clip, SDL stretches only the part that shows, which samples differently.
    if (!clips_.is_empty()) {
        SDL_Rect inside;
        if (!SDL_IntersectRect(&dst, &frame.area, &inside) || inside.w != dst.w ||
            inside.h != dst.h) {
            return false;
        }
    }
    if (col.a == 0 || clips_.shuts_all()) {
        return true;
    }
    // The surface is made on first use and stays with the raster, so later stretches skip loading
    // and converting.
    if (!raster.surface) {
        if (!RasterCache::load_pixels(tex, raster)) {
            return false;
        }
        SDL_Surface* s = ArgbPixels::surface_of(raster.pixels);
        if (!s) {
            return false;
        }
        raster.surface.reset(s, SDL_FreeSurface);
    }
    // Grows to the largest width and height needed so far: after 300 by 100 the surface is 300 by
    // 256, and 100 by 400 then makes it 300 by 400. The old surface is let go only when the new
    // one exists.
    if (!stretch_ || stretch_->w < dst.w || stretch_->h < dst.h) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(
            0, std::max({dst.w, stretch_ ? stretch_->w : 0, 256}),
            std::max({dst.h, stretch_ ? stretch_->h : 0, 256}), 32, SDL_PIXELFORMAT_ARGB8888);
        if (!s) {
            return false;
        }
        stretch_.reset(s, SDL_FreeSurface);
    }
    SDL_Rect whole{0, 0, raster.width, raster.height};
    SDL_Rect into{0, 0, dst.w, dst.h};
    if (SDL_SoftStretchLinear(raster.surface.get(), &whole, stretch_.get(), &into) != 0) {
        return false;
    }
    SDL_Rect part;
    if (!SDL_IntersectRect(&dst, &frame.area, &part)) {
        return true;
    }
    const FrameBlender blender = ArgbPixels::blender_for(blend, col);
    const auto* stretched = static_cast<const std::uint32_t*>(stretch_->pixels);
    const int pitch = stretch_->pitch / 4;
    for (int y = part.y; y < part.y + part.h; ++y) {
        blender.row(frame.row(y) + part.x,
                    stretched + static_cast<std::ptrdiff_t>(y - dst.y) * pitch + (part.x - dst.x),
                    part.w);
    }
    return true;
}

// Maps covered pixels back to texels and takes the nearest one. With direct access each row is
// blended into the frame as it is sampled; otherwise the whole box is sampled into memory,
// uploaded to the scratch texture and copied by SDL.
bool FrameRasteriser::turned_quad(const TextureRef& tex, const Raster& raster, const Transform2D& t,
                                  Rect2 dest, Vec2 uv0, Vec2 uv1, SDL_Color col, BlendMode blend) {
    if (blend == BlendMode::Replace) {
        return false;  // the copy would write the clear corners too
    }
    if (col.a == 0 || clips_.shuts_all()) {
        return true;
    }
    // The cross product of the axes is the transform's area scale. Near zero there is no usable
    // inverse, and a zero size would be divided by below.
    if (std::fabs(t.x.cross(t.y)) < 1e-9f || dest.size.x == 0.0f || dest.size.y == 0.0f) {
        return true;  // nothing covers a pixel
    }
    // The pixels covered: the quad's bounding box within the frame and the clip.
    Vec2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
    const Vec2 a = dest.position, b = dest.end();
    for (Vec2 c : {a, Vec2{b.x, a.y}, b, Vec2{a.x, b.y}}) {
        Vec2 q = t.xform(c);
        lo = {std::min(lo.x, q.x), std::min(lo.y, q.y)};
        hi = {std::max(hi.x, q.x), std::max(hi.y, q.y)};
    }
    FramePixels frame;
    const bool direct = direct_frame(frame);
    SDL_Rect area{0, 0, window_.get_size().width, window_.get_size().height};
    if (direct) {
        area = frame.area;
    } else if (painting_picture_) {
        // The picture is a render target of its own, so the bounds are its viewport counted from
        // 0, 0 rather than the window or the clip.
        SDL_RenderGetViewport(renderer_, &area);
        area.x = area.y = 0;
    } else if (!clips_.is_empty()) {
        area = clips_.top();
    }
    const int x0 = std::max(area.x, static_cast<int>(std::floor(lo.x)));
    const int y0 = std::max(area.y, static_cast<int>(std::floor(lo.y)));
    const int x1 = std::min(area.x + area.w, static_cast<int>(std::ceil(hi.x)));
    const int y1 = std::min(area.y + area.h, static_cast<int>(std::ceil(hi.y)));
    const int w = x1 - x0, h = y1 - y0;
    if (w <= 0 || h <= 0) {
        return true;
    }
    if (w > RasterCache::MAX_RASTER || h > RasterCache::MAX_RASTER) {
        return false;
    }
    if (!RasterCache::load_pixels(tex, raster)) {
        return false;
    }
    if (direct) {
        row_pixels_.resize(static_cast<std::size_t>(w));
    } else if (!scratch_ || w > scratch_w_ || h > scratch_h_) {
        if (scratch_) {
            SDL_DestroyTexture(scratch_);
        }
        scratch_w_ = std::max({w, scratch_w_, 256});
        scratch_h_ = std::max({h, scratch_h_, 256});
        scratch_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING,
                                     scratch_w_, scratch_h_);
        if (!scratch_) {
            scratch_w_ = scratch_h_ = 0;
            return false;
        }
    }
    // Pixel centre → local point → place in the quad (0..1) → texel, all affine, so
    // each step along a row adds a constant. Nearest texel, as SDL's triangles sample.
    const Transform2D inv = t.affine_inverse();
    const float rw = static_cast<float>(raster.width), rh = static_cast<float>(raster.height);
    const Vec2 to_u{(uv1.x - uv0.x) / dest.size.x * rw, (uv1.y - uv0.y) / dest.size.y * rh};
    auto texel = [&](Vec2 local) {
        return Vec2{uv0.x * rw + (local.x - a.x) * to_u.x, uv0.y * rh + (local.y - a.y) * to_u.y};
    };
    // Taking the difference of two texel results cancels the offset, which leaves just the texel
    // movement for one pixel to the right.
    const Vec2 step_x = texel(inv.basis_xform({1.0f, 0.0f}) + a) - texel(a);
    const Pixel* src = raster.pixels.pixels().data();
    const std::size_t row_texels = static_cast<std::size_t>(raster.width);
    if (!direct) {
        // Pixels outside the turned quad are not written below, so they must start out clear.
        scratch_pixels_.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), Pixel{});
    }
    const FrameBlender blender = ArgbPixels::blender_for(blend, col);
    // Fixed point along a row; only the run of pixels inside the picture is visited.
    constexpr float ONE = 65536.0f;
    // 16 fractional bits: a step of 1.5 texels is 98304. Each row starts again from its own float
    // position, so rounding adds up along one row at most.
    const std::int64_t du = std::llround(step_x.x * ONE), dv = std::llround(step_x.y * ONE);
    for (int y = 0; y < h; ++y) {
        const Vec2 uv =
            texel(inv.xform({static_cast<float>(x0) + 0.5f, static_cast<float>(y0 + y) + 0.5f}));
        float first = 0.0f, last = static_cast<float>(w);
        // Narrows first and last to the pixels where start plus x steps lies between 0 and size,
        // with one to spare on both sides for rounding. Start -10, step 0.5 and size 100 give 20
        // and 220, widened to 19 and 221. With no step the row is wholly in or out, and a last of
        // -1 empties it.
        auto within = [&](float start, float step, float size) {
            if (step == 0.0f) {
                if (start < 0.0f || start >= size) {
                    last = -1.0f;
                }
                return;
            }
            const float a0 = -start / step, a1 = (size - start) / step;
            first = std::max(first, std::min(a0, a1) - 1.0f);
            last = std::min(last, std::max(a0, a1) + 1.0f);
        };
        within(uv.x, step_x.x, rw);
        within(uv.y, step_x.y, rh);
        const int from = std::max(0, static_cast<int>(first));
        const int to = std::min(w, static_cast<int>(last));
        std::int64_t u = std::llround((uv.x + step_x.x * static_cast<float>(from)) * ONE);
        std::int64_t v = std::llround((uv.y + step_x.y * static_cast<float>(from)) * ONE);
        auto inside = [&](std::int64_t tu, std::int64_t tv) {
            return tu >= 0 && tv >= 0 &&
                   static_cast<std::uint64_t>(tu >> 16) <
                       static_cast<std::uint64_t>(raster.width) &&
                   static_cast<std::uint64_t>(tv >> 16) < static_cast<std::uint64_t>(raster.height);
        };
        auto sample = [&](std::int64_t tu, std::int64_t tv) {
            // Reads without a bounds check, so call it only where inside holds.
            return src[static_cast<std::uint64_t>(tv >> 16) * row_texels +
                       static_cast<std::uint64_t>(tu >> 16)];
        };
        if (direct) {
            // The texels along a row are one run (u and v are linear in x): trimmed to it,
            // the run is sampled without tests, then blended straight into the frame.
            auto inside_at = [&](int x) {
                return inside(u + du * (x - from), v + dv * (x - from));
            };
            int first_in = from, end_in = to;
            while (first_in < end_in && !inside_at(first_in)) {
                ++first_in;
            }
            while (end_in > first_in && !inside_at(end_in - 1)) {
                --end_in;
            }
            std::uint32_t* out = row_pixels_.data();
            u += du * (first_in - from);
            v += dv * (first_in - from);
            for (int x = first_in; x < end_in; ++x, u += du, v += dv) {
                out[x] = FrameBlender::from_rgba(std::bit_cast<std::uint32_t>(sample(u, v)));
            }
            if (end_in > first_in) {
                blender.row(frame.row(y0 + y) + x0 + first_in, out + first_in, end_in - first_in);
            }
            continue;
        }
        Pixel* out =
            scratch_pixels_.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(w);
        for (int x = from; x < to; ++x, u += du, v += dv) {
            // The range was widened, so its ends may fall outside the picture; those pixels stay
            // clear.
            if (inside(u, v)) {
                out[x] = sample(u, v);
            }
        }
    }
    if (direct) {
        return true;
    }
    const SDL_Rect part{0, 0, w, h};
    SDL_UpdateTexture(scratch_, &part, scratch_pixels_.data(), w * 4);
    // Shapes batched earlier must go to SDL first, or they would cover this quad.
    batch_->flush();
    SDL_SetTextureColorMod(scratch_, col.r, col.g, col.b);
    SDL_SetTextureAlphaMod(scratch_, col.a);
    SDL_SetTextureBlendMode(scratch_,
                            blend == BlendMode::Add ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
    const SDL_Rect to{x0, y0, w, h};
    SDL_RenderCopy(renderer_, scratch_, &part, &to);
    return true;
}

}  // namespace kv
