/*
 * Turns textures, lines, polygons, circles, boxes and text into tinted triangles in window pixels
 * and draws them through SDL. Much of the drawing is hashed into a key and sent through cached(),
 * which blits a kept picture, paints directly, or paints once into an offscreen target and keeps
 * the result. Direct painting ends in emit(), which feeds the batch, or in the rasteriser, which
 * can draw some textured quads itself. The transform, tint, blend mode and clip stack are shared
 * state that paint_picture() swaps out and must put back. A frame runs from begin(), which resets
 * that state and notices a replaced renderer, to end(), which flushes the batch and sometimes
 * purges the caches.
 */
#include "engine/render/sdl/SdlCanvas.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "PaintingVersion.h"
#include "engine/core/Hasher.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/render/FrameBlender.h"
#include "engine/render/RasterDiskCache.h"
#include "engine/render/SvgRasteriser.h"
#include "engine/render/TextMetrics.h"
#include "engine/render/Triangulator.h"
#include "engine/render/Window.h"
#include "engine/render/sdl/FontCache.h"

namespace kv {

namespace {

// Also the limit for cached pictures: cached() paints a drawing directly when its box is wider or
// taller than this many pixels.
constexpr int MAX_RASTER = RasterCache::MAX_RASTER;
// One age limit, in frames, handed to the raster, picture and text caches alike.
constexpr std::uint64_t RASTER_KEEP_FRAMES = 180;
// Circles up to this radius in pixels draw as a disc picture.
constexpr float SMALL_CIRCLE_PX = 16.0f;

// Clamps before scaling, so a tint above 1 saturates instead of wrapping round in the byte. Rounds
// to nearest: 0.5 gives 127.5, which becomes 128.
std::uint8_t to_byte(float v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// A quarter turn that keeps the length, so a unit direction gives a unit normal: (1, 0) becomes
// (0, 1).
Vec2 perp(Vec2 v) {
    return {-v.y, v.x};
}

// Pixels read back as SDL's RGBA32 (bytes R, G, B, A) in words, to and from Image pixels.
std::uint32_t rgba_word(Pixel p) {
    std::uint32_t word = 0;
    const std::uint8_t bytes[4] = {p.r, p.g, p.b, p.a};
    // Copying bytes rather than shifting keeps R first in memory whatever the machine's byte
    // order, which is how SDL defines RGBA32.
    std::memcpy(&word, bytes, sizeof word);
    return word;
}
Pixel rgba_pixel(std::uint32_t word) {
    std::uint8_t bytes[4];
    std::memcpy(bytes, &word, sizeof bytes);
    return {bytes[0], bytes[1], bytes[2], bytes[3]};
}

}  // namespace

// The generation is taken together with the pointer, so that begin() and the destructor can later
// tell whether the pointer still stands for the same renderer.
SdlCanvas::SdlCanvas(Window& window)
    : window_(window),
      renderer_(window.get_sdl_renderer()),
      renderer_generation_(window.get_renderer_generation()),
      rasteriser_(window, clips_) {
    use_renderer();
}

SdlCanvas::~SdlCanvas() {
    // Textures die with their renderer; only destroy them while it is still ours.
    const bool ours = renderer_ && renderer_generation_ == window_.get_renderer_generation();
    // The flag tells the cache whether its textures may still be destroyed or must merely be
    // forgotten.
    rasters_.clear(ours);
    text_.clear(ours);
    rasteriser_.clear(ours);
    if (!ours) {
        pictures_.clear(false);
    }
}

// Hands the current renderer to each helper that holds on to it. The constructor calls it once and
// begin() on every frame, so a changed renderer or frame surface reaches them all before anything
// is drawn.
void SdlCanvas::use_renderer() {
    rasters_.set_renderer(renderer_, window_.get_frame_surface() != nullptr);
    text_.set_renderer(renderer_);
    // SDL's software renderer draws grouped triangles through other paths (its pixels
    // would change): only a GPU gets batches, and the atlas pages that feed them.
    SDL_RendererInfo info{};
    // A missing renderer or a failed query counts as not being a GPU, which leaves batching off.
    batch_.set_renderer(renderer_, renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0 &&
                                       (info.flags & SDL_RENDERER_SOFTWARE) == 0);
    clips_.set_renderer(renderer_, &batch_);
    rasteriser_.set_renderer(renderer_, &batch_);
}

void SdlCanvas::begin(Vec2 design_size) {
    // Counted up before anything else, so whatever is used in this frame is stamped with the new
    // number and not with the last frame's.
    ++frame_;
    // A new renderer can sit at the old one's address: the generation tells them apart.
    if (renderer_generation_ != window_.get_renderer_generation()) {
        // The old renderer took its textures with it.
        rasters_.clear(false);
        text_.clear(false);
        pictures_.clear(false);
        rasteriser_.clear(false);
        // Triangles still waiting were meant for the old renderer and its textures, so they are
        // dropped, not flushed.
        batch_.drop();
        renderer_ = window_.get_sdl_renderer();
        renderer_generation_ = window_.get_renderer_generation();
    }
    use_renderer();
    design_size_ = design_size;
    PixelSize px = window_.get_size();
    pixel_scale_ = pixel_scale(px, design_size);
    // Each axis has its own scale, so the design area fills the window even when their proportions
    // differ: a 1920 x 1080 design in a 960 x 1080 window gives 0.5 across and 1 down. An empty
    // design size falls back to 1 rather than dividing by zero.
    float sx = design_size.x > 0 ? static_cast<float>(px.width) / design_size.x : 1.0f;
    float sy = design_size.y > 0 ? static_cast<float>(px.height) / design_size.y : 1.0f;
    viewport_to_px_ = Transform2D{{sx, 0.0f}, {0.0f, sy}, {}};
    clips_.clear();
    if (renderer_) {
        // The clip set on the renderer outlives a frame, so emptying the stack alone is not relied
        // on here.
        SDL_RenderSetClipRect(renderer_, nullptr);
    }
    // Has to come after viewport_to_px_ is set, because set_transform() multiplies by it to get
    // the pixel transform.
    set_transform({});
    modulate_ = colors::WHITE;
    blend_ = BlendMode::Mix;
}

// One number for two axes: the geometric mean, which keeps the area right. With 2 across and 1
// down it gives about 1.41.
float SdlCanvas::pixel_scale(PixelSize window, Vec2 design_size) {
    float sx = design_size.x > 0 ? static_cast<float>(window.width) / design_size.x : 1.0f;
    float sy = design_size.y > 0 ? static_cast<float>(window.height) / design_size.y : 1.0f;
    return std::sqrt(sx * sy);
}

// Flushes before purging, since triangles waiting in the batch can name textures that the purge is
// free to destroy. Purging runs on one frame in sixty, which spreads its cost.
void SdlCanvas::end() {
    batch_.flush();
    if (frame_ % 60 == 0) {
        purge();
    }
}

void SdlCanvas::reset_clip() {
    clips_.clear();
}

void SdlCanvas::purge() {
    rasters_.purge(frame_, RASTER_KEEP_FRAMES);
    pictures_.purge(frame_, RASTER_KEEP_FRAMES);
    text_.purge(frame_, RASTER_KEEP_FRAMES);
}

// Replaces the current transform rather than adding to it. The pixel transform applies `t` first
// and the viewport scale second, and it is worked out here once so that points need a single
// multiplication later. Changing viewport_to_px_ alone leaves it stale.
void SdlCanvas::set_transform(const Transform2D& t) {
    transform_ = t;
    pixel_transform_ = viewport_to_px_ * t;
}

// Pixels per local unit along each local axis. Taking the lengths of the basis vectors keeps this
// right under rotation: at double size and a quarter turn the axes are (0, 2) and (-2, 0), and
// both still measure 2.
Vec2 SdlCanvas::local_pixel_scale() const {
    return {pixel_transform_.x.length(), pixel_transform_.y.length()};
}

SDL_FPoint SdlCanvas::to_px(Vec2 local) const {
    Vec2 p = pixel_transform_.xform(local);
    return {p.x, p.y};
}

// The tint is multiplied in before rounding to bytes, so the two factors are rounded once: alpha
// 0.5 under a tint of 0.5 gives 0.25 and so 64. While a picture is painted the tint is white,
// which leaves the colour as it was.
SDL_Color SdlCanvas::vertex_color(Color c) const {
    Color m = c * modulate_;
    return {to_byte(m.r), to_byte(m.g), to_byte(m.b), to_byte(m.a)};
}

// The last step for triangles drawn through SDL; a null texture means plain coloured ones.
// Positions must already be in pixels. The vertices are taken by non-const reference because their
// texture coordinates are clamped in place, so a texture cannot repeat by going past 1.
void SdlCanvas::emit(SDL_Texture* texture, std::vector<SDL_Vertex>& vertices,
                     const std::vector<int>& indices) {
    if (!renderer_ || clips_.shuts_all() || vertices.empty()) {
        return;
    }
    // SDL refuses a whole batch when one coordinate strays outside 0..1 by rounding.
    for (SDL_Vertex& v : vertices) {
        v.tex_coord.x = std::clamp(v.tex_coord.x, 0.0f, 1.0f);
        v.tex_coord.y = std::clamp(v.tex_coord.y, 0.0f, 1.0f);
    }
    SDL_BlendMode mode = blend_ == BlendMode::Add       ? SDL_BLENDMODE_ADD
                         : blend_ == BlendMode::Replace ? SDL_BLENDMODE_NONE
                                                        : SDL_BLENDMODE_BLEND;
    batch_.add(texture, mode, vertices, indices);
}

// Corners and uvs must go round the outline in the same order, because the quad is split along the
// line from corner 0 to corner 2.
void SdlCanvas::quad(SDL_Texture* texture, const Vec2 corners[4], const Vec2 uvs[4], Color color) {
    SDL_Color c = vertex_color(color);
    if (c.a == 0) {
        return;
    }
    std::vector<SDL_Vertex> v(4);
    for (int i = 0; i < 4; ++i) {
        v[i].position = to_px(corners[i]);
        v[i].color = c;
        v[i].tex_coord = {uvs[i].x, uvs[i].y};
    }
    emit(texture, v, {0, 1, 2, 0, 2, 3});
}

// Chooses how to draw: blit a kept picture, paint directly, or make a picture first. `key` must
// cover everything `paint` depends on except the scale and rotation, added here, and the canvas
// tint and blend mode, applied at the blit. `bounds` is in local units and runs only when a
// picture is to be made, so it may be costly. `paint` can run twice for one picture, or again
// after a failed one, so it must give the same drawing each time.
template <class Bounds, class Paint>
void SdlCanvas::cached(std::uint64_t key, Bounds&& bounds, Paint&& paint) {
    const Transform2D& t = pixel_transform_;
    // Replace writes the picture's clear margin too, and inside a picture everything is direct.
    if (!renderer_ || rasteriser_.is_painting_picture() || blend_ == BlendMode::Replace) {
        paint();
        return;
    }
    if (clips_.shuts_all()) {
        return;
    }
    // The picture holds the drawing under this scale and rotation; moving it is free.
    Hasher h;
    h.add(key).add(t.x).add(t.y);
    const std::uint64_t full = h.value();
    // Pictures land on whole pixels, so they need no resampling: an origin at 10.4 draws at 10 and
    // one at 10.6 at 11.
    const int ox = static_cast<int>(std::lround(t.origin.x));
    const int oy = static_cast<int>(std::lround(t.origin.y));
    if (const PictureCache::Picture* p = pictures_.find(full, frame_)) {
        blit(*p, ox, oy);
        return;
    }
    // A picture costs two paintings and a read-back, so a drawing that does not recur is painted
    // directly. The cross product is the pixel area of a local unit square; near zero the
    // transform is flattened, and paint_picture() could not invert it.
    if (!pictures_.recurs(full, frame_) || std::fabs(t.x.cross(t.y)) < 1e-6f) {
        paint();
        return;
    }
    const Rect2 b = bounds();
    // Starts as an inside-out box, so the first corner sets both ends. All four corners are needed
    // because a rotation can make a different one the outermost on each side.
    Vec2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
    const Vec2 corners[4] = {
        b.position, {b.end().x, b.position.y}, b.end(), {b.position.x, b.end().y}};
    for (Vec2 c : corners) {
        // Leaves the origin out, so the box is relative to the drawing's origin and still fits
        // after the drawing has moved.
        Vec2 q = t.basis_xform(c);
        lo = {std::min(lo.x, q.x), std::min(lo.y, q.y)};
        hi = {std::max(hi.x, q.x), std::max(hi.y, q.y)};
    }
    constexpr int PAD = 2;  // soft rims reach a pixel past the shape
    // Rounds outwards and then pads. With lo.x = 3.4 and hi.x = 10.2, x0 is 3 - 2 = 1 and the
    // width is 11 + 2 - 1 = 12, covering columns 1 to 12.
    const int x0 = static_cast<int>(std::floor(lo.x)) - PAD;
    const int y0 = static_cast<int>(std::floor(lo.y)) - PAD;
    const int w = static_cast<int>(std::ceil(hi.x)) + PAD - x0;
    const int hgt = static_cast<int>(std::ceil(hi.y)) + PAD - y0;
    if (w <= 0 || hgt <= 0 || w > MAX_RASTER || hgt > MAX_RASTER) {
        paint();
        return;
    }
    // The disk is tried first; painting follows if it has nothing usable.
    PictureCache::Picture pic = kept_picture(full, x0, y0, w, hgt);
    if (!pic.texture) {
        pic = paint_picture(paint, full, x0, y0, w, hgt);
    }
    // A picture may hold a texture or bare pixels. With neither, making it failed and the drawing
    // is painted directly, so it still appears in this frame.
    if (!pic.texture && pic.pixels.empty()) {
        paint();
        return;
    }
    blit(*pictures_.insert(full, pic), ox, oy);
}

// Paints the drawing over black and over white in a temporary target and works out straight-alpha
// pixels from the two. The canvas state is swapped for a neutral one meanwhile and restored before
// the result is looked at, so a failed read-back leaves nothing changed. An empty picture means
// failure.
template <class Paint>
PictureCache::Picture SdlCanvas::paint_picture(Paint&& paint, std::uint64_t key, int x0, int y0,
                                               int w, int h) {
    // Triangles already waiting belong to the frame, so they must go out before the render target
    // changes.
    batch_.flush();
    SDL_Texture* target =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!target) {
        return {};
    }
    // Kept so that drawing returns to whatever target was in use, which need not be the window
    // itself.
    SDL_Texture* frame_target = SDL_GetRenderTarget(renderer_);
    if (SDL_SetRenderTarget(renderer_, target) != 0) {
        SDL_DestroyTexture(target);
        return {};
    }
    // Paint with the local origin on a whole pixel of the picture, untinted (the tint
    // goes on when the picture is drawn) and unclipped (the clip applies to the picture).
    const Transform2D saved_transform = transform_, saved_px = pixel_transform_;
    const Transform2D saved_viewport = viewport_to_px_;
    const Color saved_modulate = modulate_;
    const BlendMode saved_blend = blend_;
    // Swapping with a fresh stack leaves clips_ empty while painting and holds the caller's clips
    // here until they are swapped back.
    ClipStack saved_clips;
    saved_clips.swap(clips_);
    // x0 and y0 are the picture's top-left corner relative to the drawing's origin, so negating
    // them places that origin in the picture: with x0 = -12 it falls on column 12.
    const Transform2D inside{pixel_transform_.x, pixel_transform_.y,
                             Vec2{static_cast<float>(-x0), static_cast<float>(-y0)}};
    // Chosen so that viewport_to_px_ times the unchanged transform_ still equals the pixel
    // transform, the relation set_transform() keeps.
    viewport_to_px_ = inside * transform_.affine_inverse();
    pixel_transform_ = inside;
    modulate_ = colors::WHITE;
    // Makes a nested cached() call paint directly, so no picture is started inside another.
    rasteriser_.set_painting_picture(true);
    // SDL's blending onto clear pixels differs between its fill and copy paths, but
    // onto opaque ones it is what the frame gets. So paint over black and over white:
    // the difference is what shows through, which gives alpha, and black gives colour.
    const std::size_t count = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
    std::vector<std::uint32_t> over_black(count), over_white(count);
    // Gathers the result of both read-backs: it stays 0 only if both succeed.
    int read = 0;
    for (std::vector<std::uint32_t>* out : {&over_black, &over_white}) {
        const Uint8 shade = out == &over_black ? 0 : 255;
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, shade, shade, shade, 255);
        SDL_RenderClear(renderer_);
        // The caller's blend mode is left for the blit. The alpha sums below hold only for
        // ordinary mixing over the background.
        blend_ = BlendMode::Mix;
        paint();
        // Without this, triangles still in the batch would be absent from the pixels read next.
        batch_.flush();
        read |=
            SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, out->data(), w * 4);
    }
    rasteriser_.set_painting_picture(false);
    // The target is switched back before its texture is destroyed, so the renderer never draws to
    // a destroyed one.
    SDL_SetRenderTarget(renderer_, frame_target);
    SDL_DestroyTexture(target);
    transform_ = saved_transform;
    pixel_transform_ = saved_px;
    viewport_to_px_ = saved_viewport;
    modulate_ = saved_modulate;
    blend_ = saved_blend;
    clips_.swap(saved_clips);
    // Swapping the stack back changes only the canvas's own record; this puts its clip on the
    // renderer again.
    clips_.apply();
    if (read != 0) {
        return {};
    }
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t b = over_black[i], wh = over_white[i];
        int shown = 0;  // how much of the background shows through, summed over r, g, b
        for (int shift = 0; shift <= 16; shift += 8) {
            shown += static_cast<int>((wh >> shift) & 0xff) - static_cast<int>((b >> shift) & 0xff);
        }
        // A pixel painted with alpha a differs by 255 - a between the two backgrounds, in each
        // channel. Averaging the three evens out rounding, and the + 1 rounds the division to
        // nearest. For red at alpha 128, the channels differ by 127 each, shown is 381, 382 / 3 is
        // 127, and a is 128.
        const int a = std::clamp(255 - (shown + 1) / 3, 0, 255);
        // Nothing was painted here, and the division by alpha below needs a value other than zero.
        if (a == 0) {
            over_black[i] = 0;
            continue;
        }
        // Over black a channel holds colour times alpha, so dividing by alpha brings the full
        // colour back. Red 128 at alpha 128 gives (128 * 255 + 64) / 128 = 255. The cap catches
        // rounding that would spill into the next channel's bits.
        auto straight = [&](int shift) {
            const int c = static_cast<int>((b >> shift) & 0xff);
            return static_cast<std::uint32_t>(std::min(255, (c * 255 + a / 2) / a)) << shift;
        };
        over_black[i] =
            (static_cast<std::uint32_t>(a) << 24) | straight(16) | straight(8) | straight(0);
    }
    // The black copy was overwritten in place by the loop and now holds the finished picture.
    std::vector<std::uint32_t>& pixels = over_black;
    if (window_.get_frame_surface()) {
        // Blended into the frame by the canvas itself (see blit): kept as pixels only.
        for (std::uint32_t& p : pixels) {
            p = FrameBlender::from_rgba(p);
        }
        return {nullptr, std::move(pixels), w, h, x0, y0, frame_};
    }
    keep_picture(key, x0, y0, w, h, pixels);
    return upload_picture(pixels.data(), x0, y0, w, h);
}

// Shared by freshly painted pictures and ones read from disk, so both get the same offset and age.
// The offset is the picture's corner relative to the drawing's origin. `rgba` must hold w * h
// words.
PictureCache::Picture SdlCanvas::upload_picture(const std::uint32_t* rgba, int x0, int y0, int w,
                                                int h) {
    PictureCache::Picture picture = pictures_.upload(renderer_, rgba, w, h, batch_.is_batching());
    picture.offset_x = x0;
    picture.offset_y = y0;
    picture.last_used = frame_;
    return picture;
}

// The box goes in as well as the drawing's key, because the same drawing in another box would be
// stored as different pixels.
std::uint64_t SdlCanvas::picture_disk_key(std::uint64_t key, int x0, int y0, int w, int h) {
    // The painting code and the fonts as well as what was drawn: another build, or other
    // fonts, would paint the same drawing differently.
    return Hasher()
        .add(std::string_view("picture"))
        .add(build::PAINTING_VERSION)
        .add(FontCache::get().files_key())
        .add(SvgRasteriser::version())
        .add(key)
        .add(x0)
        .add(y0)
        .add(w)
        .add(h)
        .value();
}

// Looks for the picture on disk and uploads it. An empty result means a miss and sends cached() on
// to paint_picture().
PictureCache::Picture SdlCanvas::kept_picture(std::uint64_t key, int x0, int y0, int w, int h) {
    // Only GPU pictures are kept: they cost a read-back each, the software ones very little.
    if (window_.get_frame_surface() || RasterDiskCache::get().get_folder().empty()) {
        return {};
    }
    const std::optional<Image> kept =
        RasterDiskCache::get().find(picture_disk_key(key, x0, y0, w, h));
    // The upload takes w * h words from the buffer, so an image of another size is treated as a
    // miss; a smaller one would be read past its end.
    if (!kept || kept->get_width() != w || kept->get_height() != h) {
        return {};
    }
    std::vector<std::uint32_t> rgba;
    rgba.reserve(kept->pixels().size());
    for (const Pixel& p : kept->pixels()) {
        rgba.push_back(rgba_word(p));
    }
    return upload_picture(rgba.data(), x0, y0, w, h);
}

// Stores the pixels under the key that kept_picture() will ask for; both build it with
// picture_disk_key(), so their arguments must stay in step.
void SdlCanvas::keep_picture(std::uint64_t key, int x0, int y0, int w, int h,
                             const std::vector<std::uint32_t>& rgba) {
    // Without a folder nothing can be kept, so the image is not built at all.
    if (RasterDiskCache::get().get_folder().empty()) {
        return;
    }
    Image image(w, h);
    std::vector<Pixel>& out = image.pixels();
    for (std::size_t i = 0; i < rgba.size() && i < out.size(); ++i) {
        out[i] = rgba_pixel(rgba[i]);
    }
    RasterDiskCache::get().store(picture_disk_key(key, x0, y0, w, h), image);
}

// A null raster asks for plain coloured triangles, which is how untextured lines arrive here.
void SdlCanvas::emit_raster(const Raster* raster, std::vector<SDL_Vertex>& vertices,
                            const std::vector<int>& indices) {
    if (vertices.empty()) {
        return;
    }
    SDL_Texture* t = raster ? rasters_.texture_of(*raster) : nullptr;
    // A raster without a texture draws nothing. Passing null on to emit() would fill the shape
    // with flat colour instead.
    if (raster && !t) {
        return;
    }
    emit(t, vertices, indices);
}

// Draws at the texture's own size in local units; a missing texture gets a 64 x 64 box.
void SdlCanvas::draw_texture(const TextureRef& texture, Vec2 position, Color modulate, bool flip_h,
                             bool flip_v) {
    Vec2 size = texture ? texture->get_size() : Vec2{64, 64};
    draw_texture_rect(texture, Rect2{position, size}, false, modulate, flip_h, flip_v);
}

void SdlCanvas::draw_texture_rect(const TextureRef& texture, Rect2 dest, bool tile, Color modulate,
                                  bool flip_h, bool flip_v) {
    TextureRef tex = texture ? texture : Texture::load("<null texture>");
    Vec2 ts = tex->get_size();
    // An empty texture also takes this path, which keeps the tile counts below from dividing by
    // zero; texture_region() then draws nothing.
    if (!tile || ts.x <= 0 || ts.y <= 0) {
        draw_texture_rect_region(tex, dest, Rect2{{}, ts}, modulate, flip_h, flip_v);
        return;
    }
    // Rounds up so the last column and row can be partial: a width of 100 with 32-wide tiles gives
    // 4 columns, the last one 4 wide.
    int nx = static_cast<int>(std::ceil(dest.size.x / ts.x));
    int ny = static_cast<int>(std::ceil(dest.size.y / ts.y));
    if (static_cast<long>(nx) * ny > 10000) {
        return;  // a runaway tiling is a bug upstream; drawing it would stall the frame
    }
    for (int j = 0; j < ny; ++j) {
        for (int i = 0; i < nx; ++i) {
            Vec2 p = dest.position + Vec2{i * ts.x, j * ts.y};
            // Cuts the last column and row at the edge of `dest`, and the source by the same
            // amount, so a partial tile is cropped and not squeezed.
            Vec2 s{std::min(ts.x, dest.end().x - p.x), std::min(ts.y, dest.end().y - p.y)};
            Rect2 src{{}, s};
            // A mirrored tile starts with the far end of the texture, so a cropped one must take
            // its source from there: 4 of 32 units come from 28 to 32.
            if (flip_h) {
                src.position.x = ts.x - s.x;
            }
            if (flip_v) {
                src.position.y = ts.y - s.y;
            }
            draw_texture_rect_region(tex, Rect2{p, s}, src, modulate, flip_h, flip_v);
        }
    }
}

// Keyed by the texture's content, the two rectangles, the colour and the flips. `modulate` is
// painted into the picture, unlike the canvas tint, so it has to be part of the key.
void SdlCanvas::draw_texture_rect_region(const TextureRef& texture, Rect2 dest, Rect2 src,
                                         Color modulate, bool flip_h, bool flip_v) {
    TextureRef tex = texture ? texture : Texture::load("<null texture>");
    Hasher key;
    key.add(std::string_view("texture"))
        .add(tex->get_content_key())
        .add(dest)
        .add(src)
        .add(modulate);
    key.add(flip_h).add(flip_v);
    cached(
        key.value(), [&] { return dest; },
        [&] { texture_region(tex, dest, src, modulate, flip_h, flip_v); });
}

// Tries the special ways first and falls back to an SDL quad: a direct copy into the frame, then
// sampling for turned pictures, then a stretched quad. Each helper returns true when it has done
// the drawing, so going on after that would draw it twice.
void SdlCanvas::texture_region(const TextureRef& tex, Rect2 dest, Rect2 src, Color modulate,
                               bool flip_h, bool flip_v) {
    Vec2 ts = tex->get_size();
    if (ts.x <= 0 || ts.y <= 0 || src.size.x == 0 || src.size.y == 0) {
        return;
    }
    Vec2 lps = local_pixel_scale();
    // Pixels needed per texture unit, from the more demanding axis so neither is blurred. A
    // 64-unit source drawn 128 units wide at 1.5 pixels per unit needs 192 / 64 = 3.
    float scale = std::max(std::fabs(dest.size.x) * lps.x / std::fabs(src.size.x),
                           std::fabs(dest.size.y) * lps.y / std::fabs(src.size.y));
    const Raster* r = rasters_.raster_for(tex, scale, frame_);
    if (!r) {
        return;
    }
    float u0 = src.position.x / ts.x, u1 = src.end().x / ts.x;
    float v0 = src.position.y / ts.y, v1 = src.end().y / ts.y;
    // Swapping the ends of the range mirrors the picture while the corners stay where they are.
    if (flip_h) {
        std::swap(u0, u1);
    }
    if (flip_v) {
        std::swap(v0, v1);
    }
    const Transform2D& t = pixel_transform_;
    if (!r->argb.empty() && rasteriser_.copy_into_frame(*r, t, dest, {u0, v0}, {u1, v1},
                                                        vertex_color(modulate), blend_)) {
        return;
    }
    // A turned picture is sampled by the canvas for SDL's software renderer, which turns
    // them coarsely; a GPU turns it itself, with nothing to upload every frame.
    if ((t.x.y != 0.0f || t.y.x != 0.0f) && !batch_.is_batching() &&
        rasteriser_.turned_quad(tex, *r, t, dest, {u0, v0}, {u1, v1}, vertex_color(modulate),
                                blend_)) {
        return;
    }
    Vec2 a = dest.position, b = dest.end();
    // Tried only for the whole picture, unflipped: the call passes no texture coordinates, so a
    // part or a mirrored one could not be expressed.
    if (u0 == 0.0f && v0 == 0.0f && u1 == 1.0f && v1 == 1.0f &&
        rasteriser_.stretched_quad(tex, *r, a, b, t, vertex_color(modulate), blend_)) {
        return;
    }
    const Vec2 corners[4] = {{a.x, a.y}, {b.x, a.y}, {b.x, b.y}, {a.x, b.y}};
    const Vec2 uvs[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
    if (SDL_Texture* t = rasters_.texture_of(*r)) {
        quad(t, corners, uvs, modulate);
    }
}

// Draws one texture many times, each copy with its own transform and colour, from a single raster
// and in as few triangle lists as the order allows. It does not go through cached(). Lists of
// unequal length draw nothing.
void SdlCanvas::draw_texture_instances(const TextureRef& texture, Rect2 dest,
                                       std::span<const Transform2D> transforms,
                                       std::span<const Color> colors) {
    if (transforms.size() != colors.size() || transforms.empty()) {
        return;
    }
    TextureRef tex = texture ? texture : Texture::load("<null texture>");
    const Vec2 ts = tex->get_size();
    if (ts.x <= 0 || ts.y <= 0) {
        return;
    }
    // One raster good for the largest copy.
    const float per_unit = std::max(std::fabs(dest.size.x) / ts.x, std::fabs(dest.size.y) / ts.y);
    float scale = 0.0f;
    // Each copy's own scale counts, so the longest axis among all of them sets the raster's
    // resolution.
    for (const Transform2D& t : transforms) {
        const Transform2D m = pixel_transform_ * t;
        scale = std::max({scale, m.x.length() * per_unit, m.y.length() * per_unit});
    }
    const Raster* r = rasters_.raster_for(tex, scale, frame_);
    if (!r) {
        return;
    }
    const Vec2 a = dest.position, b = dest.end();
    const Vec2 corners[4] = {{a.x, a.y}, {b.x, a.y}, {b.x, b.y}, {a.x, b.y}};
    const SDL_FPoint uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    FrameRasteriser::FramePixels frame;
    const bool direct = rasteriser_.direct_frame(frame);
    std::vector<SDL_Vertex> v;
    std::vector<int> idx;
    v.reserve(transforms.size() * 4);
    idx.reserve(transforms.size() * 6);
    for (std::size_t i = 0; i < transforms.size(); ++i) {
        const SDL_Color c = vertex_color(colors[i]);
        if (c.a == 0) {
            continue;
        }
        const Transform2D m = pixel_transform_ * transforms[i];
        // Only copies with no rotation or skew can be written straight into the frame.
        if (direct && m.x.y == 0.0f && m.y.x == 0.0f) {
            // Drawn in order: what SDL has not drawn yet goes first.
            if (!v.empty()) {
                emit_raster(r, v, idx);
                v.clear();
                idx.clear();
            }
            // When the helper declines, the copy is queued as triangles below like a turned one.
            if (rasteriser_.stretched_quad(tex, *r, a, b, m, c, blend_)) {
                continue;
            }
        }
        // Read after a possible flush above, which empties the list; the indices must count from
        // the start of the current one.
        const int base = static_cast<int>(v.size());
        for (int k = 0; k < 4; ++k) {
            const Vec2 p = m.xform(corners[k]);
            v.push_back({{p.x, p.y}, c, uvs[k]});
        }
        idx.insert(idx.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    // Sends what is left. An empty list is fine, as emit_raster() returns at once.
    emit_raster(r, v, idx);
}

// A line is a strip of two points. Its ends are cut square at the points and do not reach past
// them.
void SdlCanvas::draw_line(Vec2 from, Vec2 to, Color color, float width) {
    const Vec2 pts[2] = {from, to};
    const Color cols[2] = {color, color};
    strip(pts, cols, width, false, nullptr, false);
}

void SdlCanvas::draw_polyline(std::span<const Vec2> points, Color color, float width,
                              const TextureRef& texture, bool closed, bool stretch_texture) {
    std::vector<Color> colors(points.size(), color);
    strip(points, colors, width, closed, texture, stretch_texture);
}

// Hashes the strip and leaves the geometry to strip_now(). `colors` must be empty, which means
// white, or hold one entry per point.
void SdlCanvas::strip(std::span<const Vec2> points, std::span<const Color> colors, float width,
                      bool closed, const TextureRef& texture, bool stretch) {
    if (points.empty()) {
        return;
    }
    Hasher key;
    key.add(std::string_view("strip")).add(width).add(closed).add(stretch);
    key.add(texture ? texture->get_content_key() : 0);
    for (std::size_t i = 0; i < points.size(); ++i) {
        // Hashing white for missing colours lets a strip without them share a picture with one
        // given white at all its points.
        key.add(points[i]).add(colors.empty() ? colors::WHITE : colors[i]);
    }
    cached(
        key.value(),
        [&] {
            // Mitres reach out at most a whole width from the points.
            const Rect2 b = Triangulator::bounds_of(points);
            const Vec2 reach{width, width};
            return Rect2{b.position - reach, b.size + reach * 2.0f};
        },
        [&] { strip_now(points, colors, width, closed, texture, stretch); });
}

// Builds the strip in steps: drop repeated points, find the mitred edges, measure the length along
// the line, then cut each segment into pieces that stay within one texture tile.
void SdlCanvas::strip_now(std::span<const Vec2> in_points, std::span<const Color> in_colors,
                          float width, bool closed, const TextureRef& texture, bool stretch) {
    std::vector<std::size_t> keep = Triangulator::distinct_points(in_points);
    // A closed outline may already end where it starts. That copy is removed here because one is
    // added below, and two would make a segment of no length.
    if (closed && keep.size() > 2 &&
        in_points[keep.front()].distance_squared_to(in_points[keep.back()]) < 1e-8f) {
        keep.pop_back();
    }
    if (keep.size() < 2 || width <= 0.0f) {
        return;
    }
    std::vector<Vec2> p;
    std::vector<Color> c;
    for (std::size_t k : keep) {
        p.push_back(in_points[k]);
        c.push_back(in_colors.empty() ? colors::WHITE : in_colors[k]);
    }
    // Repeating the first point turns the closing edge into an ordinary segment, so the loops
    // below need no special case for it.
    if (closed) {
        p.push_back(p.front());
        c.push_back(c.front());
    }
    const std::size_t n = p.size();
    const float hw = width * 0.5f;
    // Mitred edge points on both sides of every point. Untextured lines get a
    // one-pixel rim fading to clear on each side, standing in for antialiasing.
    const Vec2 lps_line = local_pixel_scale();
    // One pixel in local units: at 2 pixels per unit it is 0.5. The floor keeps a scale of zero
    // from dividing by zero. Textured lines get no rim.
    const float feather = texture ? 0.0f : 1.0f / std::max({lps_line.x, lps_line.y, 1e-4f});
    std::vector<Vec2> left(n), right(n), feather_out(n);
    for (std::size_t i = 0; i < n; ++i) {
        Vec2 d_in, d_out;
        bool has_in = i > 0 || closed, has_out = i + 1 < n || closed;
        if (has_in) {
            // In a closed strip the last point is a copy of the first, so the real neighbour
            // before point 0 is n - 2, and the one after the last is 1.
            Vec2 prev = i > 0 ? p[i - 1] : p[n - 2];
            d_in = (p[i] - prev).normalized();
        }
        if (has_out) {
            Vec2 next = i + 1 < n ? p[i + 1] : p[1];
            d_out = (next - p[i]).normalized();
        }
        // An open end has one segment only and uses its direction for both sides, which gives a
        // square cut.
        if (!has_in) {
            d_in = d_out;
        }
        if (!has_out) {
            d_out = d_in;
        }
        Vec2 n_in = perp(d_in), n_out = perp(d_out);
        Vec2 m = (n_in + n_out).normalized();
        float cos_half = m.dot(n_in);
        // Dividing by the half-angle's cosine keeps the strip's width constant through a bend: at
        // a right angle it is 0.707 and the corner reaches 1.41 half widths. Below 0.5, a turn
        // sharper than 120 degrees, the spike would pass a whole width, so the plain normal is
        // used. That limit is what the bounds in strip() count on. A line doubling back has no
        // usable bisector and takes the same way.
        Vec2 offset =
            m.length_squared() < 1e-6f || cos_half < 0.5f ? n_out * hw : m * (hw / cos_half);
        left[i] = p[i] + offset;
        right[i] = p[i] - offset;
        // Scaled from the mitre offset, so the rim also stays one pixel wide, measured square to
        // the line, where it bends.
        feather_out[i] = offset * (feather / hw);
    }
    // Distance along the line at each point, which lets the texture run on across bends instead of
    // starting again at each segment.
    std::vector<float> cum(n, 0.0f);
    for (std::size_t i = 1; i < n; ++i) {
        cum[i] = cum[i - 1] + p[i].distance_to(p[i - 1]);
    }
    const float total = cum.back();

    const Raster* r = nullptr;
    float tile_len = 0.0f;
    if (texture) {
        Vec2 ts = texture->get_size();
        Vec2 lps = local_pixel_scale();
        float px_width = width * std::max(lps.x, lps.y);
        // The texture's height lies across the line, so its resolution follows from the line's
        // width in pixels.
        r = rasters_.raster_for(texture, ts.y > 0 ? px_width / ts.y : 1.0f, frame_);
        tile_len = ts.y > 0 ? ts.x * (width / ts.y) : total;
        // Stretching makes the whole line a single tile. The lower limit keeps a line of almost no
        // length from dividing by zero.
        if (stretch || tile_len <= 0.0f) {
            tile_len = std::max(total, 1e-3f);
        }
    }
    std::vector<SDL_Vertex> v;
    std::vector<int> idx;
    auto vert = [&](Vec2 pos, Color col, float u, float vv) {
        SDL_Vertex x;
        x.position = to_px(pos);
        x.color = vertex_color(col);
        x.tex_coord = {u, vv};
        v.push_back(x);
        return static_cast<int>(v.size() - 1);
    };
    for (std::size_t i = 0; i + 1 < n; ++i) {
        // Cut each segment where a tile ends so every piece maps u within 0..1.
        std::vector<float> cuts{0.0f};
        float seg = cum[i + 1] - cum[i];
        if (r && seg > 0.0f && !stretch) {
            // The first tile end after the segment's start. With tiles of 32 and a segment from 20
            // to 100, the ends at 32, 64 and 96 give cuts at 0.15, 0.55 and 0.95.
            float next = (std::floor(cum[i] / tile_len) + 1.0f) * tile_len;
            int guard = 0;
            // The margin avoids a sliver when a tile ends at the segment's end, and the guard
            // bounds the work when tiles are tiny compared with the line.
            while (next < cum[i + 1] - 1e-4f && guard++ < 2000) {
                cuts.push_back((next - cum[i]) / seg);
                next += tile_len;
            }
        }
        cuts.push_back(1.0f);
        for (std::size_t k = 0; k + 1 < cuts.size(); ++k) {
            float ta = cuts[k], tb = cuts[k + 1];
            float la = cum[i] + seg * ta, lb = cum[i] + seg * tb;
            float ua = 0, ub = 0;
            if (r) {
                // A cut can come out slightly short of its tile's start. The small push stops the
                // floor from choosing the tile before, which would put u between 1 and 2, where
                // emit() clamps it flat.
                float tile_start = std::floor((la + 1e-4f) / tile_len) * tile_len;
                ua = (la - tile_start) / tile_len;
                ub = (lb - tile_start) / tile_len;
            }
            Color ca = c[i].linear_interpolate(c[i + 1], ta);
            Color cb = c[i].linear_interpolate(c[i + 1], tb);
            Vec2 la_pos = left[i].linear_interpolate(left[i + 1], ta);
            Vec2 ra_pos = right[i].linear_interpolate(right[i + 1], ta);
            Vec2 lb_pos = left[i].linear_interpolate(left[i + 1], tb);
            Vec2 rb_pos = right[i].linear_interpolate(right[i + 1], tb);
            // Left is the texture's top edge and right its bottom. Both ends of a piece get their
            // own vertices, since u jumps from 1 to 0 between neighbouring tiles.
            int a0 = vert(la_pos, ca, ua, 0.0f);
            int a1 = vert(ra_pos, ca, ua, 1.0f);
            int b0 = vert(lb_pos, cb, ub, 0.0f);
            int b1 = vert(rb_pos, cb, ub, 1.0f);
            idx.insert(idx.end(), {a0, b0, b1, a0, b1, a1});
            if (feather > 0.0f) {
                Vec2 fa = feather_out[i].linear_interpolate(feather_out[i + 1], ta);
                Vec2 fb = feather_out[i].linear_interpolate(feather_out[i + 1], tb);
                // The rim keeps the line's colour and drops only its alpha, so it fades out
                // without darkening. It goes outwards on both sides, hence plus on the left and
                // minus on the right.
                int la = vert(la_pos + fa, ca.with_alpha(0.0f), 0.0f, 0.0f);
                int lb = vert(lb_pos + fb, cb.with_alpha(0.0f), 0.0f, 0.0f);
                int ra = vert(ra_pos - fa, ca.with_alpha(0.0f), 0.0f, 0.0f);
                int rb = vert(rb_pos - fb, cb.with_alpha(0.0f), 0.0f, 0.0f);
                idx.insert(idx.end(), {la, lb, b0, la, b0, a0, a1, b1, rb, a1, rb, ra});
            }
        }
    }
    emit_raster(r, v, idx);
}

// Fans out from the first point, which is right for convex outlines only; draw_polygon() goes
// through the triangulator instead. Fewer than three points draw nothing.
void SdlCanvas::fill_convex(const std::vector<Vec2>& pts, Color color, bool soft_edge) {
    const int n = static_cast<int>(pts.size());
    if (n < 3) {
        return;
    }
    SDL_Color col = vertex_color(color);
    std::vector<SDL_Vertex> v;
    std::vector<int> idx;
    for (const Vec2& q : pts) {
        v.push_back({to_px(q), col, {0, 0}});
    }
    for (int i = 1; i + 1 < n; ++i) {
        idx.insert(idx.end(), {0, i, i + 1});
    }
    if (soft_edge) {
        add_soft_rim(pts, col, v, idx);
    }
    emit(nullptr, v, idx);
}

void SdlCanvas::add_soft_rim(const std::vector<Vec2>& pts, SDL_Color col,
                             std::vector<SDL_Vertex>& v, std::vector<int>& idx) {
    // A one-pixel rim fading outwards, along each corner's bisector. The outline's
    // points must be the first vertices of `v`.
    const int n = static_cast<int>(pts.size());
    // Taken before the rim is added: rim vertex i is base + i, while outline vertex i is simply i.
    const int base = static_cast<int>(v.size());
    Vec2 lps = local_pixel_scale();
    float f = 1.0f / std::max({lps.x, lps.y, 1e-4f});
    // Depends on which way the outline winds, so that the normals point outwards in both cases.
    float sign = Triangulator::signed_area(pts) > 0 ? 1.0f : -1.0f;
    SDL_Color clear = col;
    clear.a = 0;
    for (int i = 0; i < n; ++i) {
        Vec2 a = pts[(i + n - 1) % n], b = pts[i], c = pts[(i + 1) % n];
        Vec2 n1 = perp(b - a).normalized() * -sign, n2 = perp(c - b).normalized() * -sign;
        // The step along the bisector is one pixel long, so the rim is narrower beside a sharp
        // corner: about 0.7 of a pixel at a right angle.
        Vec2 out = (n1 + n2).normalized() * f;
        v.push_back({to_px(b + out), clear, {0, 0}});
    }
    // Two triangles per edge, joining the outline to the rim; the modulo closes the ring at the
    // last point.
    for (int i = 0; i < n; ++i) {
        int j = (i + 1) % n;
        idx.insert(idx.end(), {i, j, base + j, i, base + j, base + i});
    }
}

void SdlCanvas::draw_polygon(std::span<const Vec2> points, Color color) {
    if (points.size() < 3) {
        return;
    }
    Hasher key;
    key.add(std::string_view("polygon")).add(color);
    for (Vec2 q : points) {
        key.add(q);
    }
    // The bounds are those of the bare points, as this shape gets no soft rim.
    cached(
        key.value(), [&] { return Triangulator::bounds_of(points); },
        [&] {
            std::vector<Vec2> p(points.begin(), points.end());
            std::vector<int> tris = Triangulator::triangulate(p);
            SDL_Color col = vertex_color(color);
            std::vector<SDL_Vertex> v;
            for (const Vec2& q : p) {
                v.push_back({to_px(q), col, {0, 0}});
            }
            emit(nullptr, v, tris);
        });
}

// Draws directly, without the picture cache. Needs one uv per point; other counts draw nothing.
void SdlCanvas::draw_textured_polygon(std::span<const Vec2> points, std::span<const Vec2> uvs,
                                      const TextureRef& texture, Color color) {
    if (uvs.size() != points.size()) {
        return;
    }
    TextureRef tex = texture ? texture : Texture::load("<null texture>");
    std::vector<Vec2> p(points.begin(), points.end());
    // Raster size from the polygon's pixel extent relative to its uv extent.
    float min_u = 1, max_u = 0;
    // Measured in window pixels after the transform, and across only: the height plays no part in
    // choosing the raster.
    float min_x = 1e30f, max_x = -1e30f;
    for (std::size_t i = 0; i < p.size(); ++i) {
        min_u = std::min(min_u, uvs[i].x);
        max_u = std::max(max_u, uvs[i].x);
        Vec2 px = pixel_transform_.xform(p[i]);
        min_x = std::min(min_x, px.x);
        max_x = std::max(max_x, px.x);
    }
    // If 100 pixels show u from 0.25 to 0.75, du is 0.5 and the whole texture would be 200 pixels
    // wide; for a texture 400 units wide that asks for a scale of 0.5. The floor covers polygons
    // whose points share one u.
    float du = std::max(max_u - min_u, 1e-3f);
    const Raster* r =
        rasters_.raster_for(tex, (max_x - min_x) / du / std::max(tex->get_width(), 1.0f), frame_);
    if (!r) {
        return;
    }
    SDL_Color col = vertex_color(color);
    std::vector<SDL_Vertex> v;
    for (std::size_t i = 0; i < p.size(); ++i) {
        v.push_back({to_px(p[i]), col, {uvs[i].x, uvs[i].y}});
    }
    emit_raster(r, v, Triangulator::triangulate(p));
}

// Made on first use and kept in discs_ by size. The disc is white, so the colour it is drawn with
// comes out unchanged.
const TextureRef& SdlCanvas::disc_texture(int size) {
    TextureRef& disc = discs_[size];
    if (!disc) {
        // Opaque inside, fading to clear over the outermost pixel.
        Image img(size, size);
        const float r = static_cast<float>(size) * 0.5f;
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                // Measured from pixel centres, hence the half. At size 9 the radius is 4.5: the
                // middle pixel is opaque, and one in the middle of an edge is 4 away and gets
                // alpha 0.5.
                float dx = static_cast<float>(x) + 0.5f - r, dy = static_cast<float>(y) + 0.5f - r;
                float alpha = std::clamp(r - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
                img.set_pixel(x, y, Pixel{255, 255, 255, to_byte(alpha)});
            }
        }
        disc = Texture::from_image(std::move(img), "<disc>");
    }
    return disc;
}

// Takes one of two ways by its size on screen: a stretched disc picture when small, a triangle fan
// when larger. No radius draws nothing.
void SdlCanvas::draw_circle(Vec2 center, float radius, Color color) {
    if (radius <= 0.0f) {
        return;
    }
    Vec2 lps = local_pixel_scale();
    float px_r = radius * std::max(lps.x, lps.y);
    if (px_r <= SMALL_CIRCLE_PX) {
        // The software rasteriser pays per triangle, so a small circle (stars,
        // sparks) is one picture of a disc rather than a fan of slivers.
        // Stretched so the middle of the picture's rim falls on `radius`.
        int size = static_cast<int>(std::ceil(2.0f * px_r + 1.0f));
        float s = static_cast<float>(size);
        // At 4 pixels of radius the size is 9 and the factor 9 / 8, so half the box is 4.5 pixels:
        // one texel per pixel, with the half-clear rim exactly 4 pixels from the centre.
        Vec2 half = Vec2{1.0f, 1.0f} * (radius * s / (s - 1.0f));
        draw_texture_rect_region(disc_texture(size), Rect2{center - half, half * 2.0f},
                                 Rect2{{}, {s, s}}, color, false, false);
        return;
    }
    // The centre is part of the key because it is painted into the picture; only the transform's
    // origin may change without a new one.
    Hasher key;
    key.add(std::string_view("circle")).add(center).add(radius).add(color);
    cached(
        key.value(),
        [&] {
            return Rect2{center - Vec2{radius, radius}, Vec2{radius, radius} * 2.0f};
        },
        [&] { circle_fan(center, radius, color); });
}

void SdlCanvas::circle_fan(Vec2 center, float radius, Color color) {
    Vec2 lps = local_pixel_scale();
    float px_r = radius * std::max(lps.x, lps.y);
    // At a radius of 100 pixels this gives 90 segments of about 7 pixels each. The limits keep
    // smaller circles round and huge ones affordable.
    int segments = std::clamp(static_cast<int>(px_r * 0.9f), 12, 160);
    // A one-pixel feathered rim stands in for antialiasing.
    float feather = std::max(lps.x, lps.y) > 0 ? 1.0f / std::max(lps.x, lps.y) : 0.0f;
    // Half the rim lies inside the radius and half outside, so the fade passes its middle on the
    // radius itself.
    float inner = std::max(0.0f, radius - feather * 0.5f);
    float outer = radius + feather * 0.5f;
    SDL_Color solid = vertex_color(color);
    if (solid.a == 0) {
        return;
    }
    SDL_Color clear = solid;
    clear.a = 0;
    std::vector<SDL_Vertex> v;
    std::vector<int> idx;
    // Vertex 0 is the centre, followed by an inner and an outer vertex for each direction; the
    // index sums below rely on this order.
    v.push_back({to_px(center), solid, {0, 0}});
    for (int i = 0; i < segments; ++i) {
        float a = static_cast<float>(TAU * i / segments);
        Vec2 dir{std::cos(a), std::sin(a)};
        v.push_back({to_px(center + dir * inner), solid, {0, 0}});
        v.push_back({to_px(center + dir * outer), clear, {0, 0}});
    }
    for (int i = 0; i < segments; ++i) {
        // Direction i has its inner vertex at 1 + 2i and its outer one right after. The modulo
        // joins the last direction to the first.
        int a_in = 1 + 2 * i, a_out = a_in + 1;
        int b_in = 1 + 2 * ((i + 1) % segments), b_out = b_in + 1;
        idx.insert(idx.end(), {0, a_in, b_in, a_in, a_out, b_out, a_in, b_out, b_in});
    }
    emit(nullptr, v, idx);
}

void SdlCanvas::draw_arc(Vec2 center, float radius, float start_angle, float end_angle, Color color,
                         float width, int point_count) {
    // A count of 0 or 1 asks for an automatic one, a point about every 6 pixels: a half circle of
    // radius 50 pixels is 157 long and gets 26. It also keeps the division by point_count - 1
    // below away from zero.
    if (point_count <= 1) {
        Vec2 lps = local_pixel_scale();
        float px_len = std::fabs(end_angle - start_angle) * radius * std::max(lps.x, lps.y);
        point_count = std::clamp(static_cast<int>(px_len / 6.0f), 8, 256);
    }
    std::vector<Vec2> pts;
    for (int i = 0; i < point_count; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(point_count - 1);
        float a = start_angle + (end_angle - start_angle) * t;
        pts.push_back(center + Vec2{std::cos(a), std::sin(a)} * radius);
    }
    bool full = std::fabs(end_angle - start_angle) >= TAU - 1e-4;
    // On a full turn the last point falls on the first. Dropping it and closing the polyline gives
    // a mitred join there instead of two square ends.
    if (full) {
        pts.pop_back();
    }
    draw_polyline(pts, color, width, nullptr, full, false);
}

// An outline is a closed polyline centred on the rectangle's edges, so half of `width` lies
// outside. A filled rectangle ignores `width`.
void SdlCanvas::draw_rect(Rect2 rect, Color color, bool filled, float width) {
    Vec2 a = rect.position, b = rect.end();
    std::vector<Vec2> pts{{a.x, a.y}, {b.x, a.y}, {b.x, b.y}, {a.x, b.y}};
    if (filled) {
        Hasher key;
        key.add(std::string_view("rect")).add(rect).add(color);
        cached(
            key.value(), [&] { return rect; }, [&] { fill_convex(pts, color); });
    } else {
        draw_polyline(pts, color, width, nullptr, true, false);
    }
}

void SdlCanvas::draw_rounded_rect(Rect2 rect, float radius, Color color) {
    // The corners can take up at most half of the shorter side; beyond that, opposite arcs would
    // overlap.
    radius = std::clamp(radius, 0.0f, std::min(rect.size.x, rect.size.y) * 0.5f);
    if (radius <= 0.0f) {
        draw_rect(rect, color, true, 1.0f);
        return;
    }
    Hasher key;
    key.add(std::string_view("rounded rect")).add(rect).add(radius).add(color);
    cached(
        key.value(), [&] { return rect; }, [&] { rounded_rect_now(rect, radius, color); });
}

void SdlCanvas::rounded_rect_now(Rect2 rect, float radius, Color color) {
    Vec2 a = rect.position + Vec2{radius, radius};
    Vec2 b = rect.end() - Vec2{radius, radius};
    // In the order the angles run: corner 0 covers 0 to 90 degrees, which is right and downwards
    // with y growing down, and each next one goes on by 90.
    const Vec2 centres[4] = {{b.x, b.y}, {a.x, b.y}, {a.x, a.y}, {b.x, a.y}};
    constexpr int PER_CORNER = 8;
    // The number of outline points, and so the index of the first corner centre: 4 * 9 = 36.
    // Vertices 0 to 35 are the outline, 36 to 39 the centres, and the rim follows.
    constexpr int RING = 4 * (PER_CORNER + 1);
    std::vector<Vec2> pts;
    for (int corner = 0; corner < 4; ++corner) {
        for (int i = 0; i <= PER_CORNER; ++i) {
            float ang =
                static_cast<float>(PI * 0.5 * (corner + static_cast<double>(i) / PER_CORNER));
            pts.push_back(centres[corner] + Vec2{std::cos(ang), std::sin(ang)} * radius);
        }
    }
    // The software rasteriser pays for each triangle's bounding box, so a fan over a
    // large panel costs many times its area. Instead: the inner rectangle, four edge
    // bands and four small corner fans, each pixel covered once.
    SDL_Color col = vertex_color(color);
    std::vector<SDL_Vertex> v;
    std::vector<int> idx;
    for (const Vec2& q : pts) {
        v.push_back({to_px(q), col, {0, 0}});
    }
    for (const Vec2& c : centres) {
        // The inner rectangle's corners on whole pixels: SDL's software rasteriser leaves
        // hairline gaps along edges that two triangles share at a fractional position
        // (buttons showed dark lines at scales other than 1).
        const SDL_FPoint p = to_px(c);
        v.push_back({{std::round(p.x), std::round(p.y)}, col, {0, 0}});
    }
    // Comes after the centres and before the indices. The outline is still first in `v`, as the
    // rim needs, and the centres keep their indices from RING on.
    add_soft_rim(pts, col, v, idx);
    for (int corner = 0; corner < 4; ++corner) {
        const int centre = RING + corner;
        const int first = corner * (PER_CORNER + 1);
        for (int i = 0; i < PER_CORNER; ++i) {
            idx.insert(idx.end(), {centre, first + i, first + i + 1});
        }
        const int next = (corner + 1) % 4;
        const int last = first + PER_CORNER;
        const int next_first = next * (PER_CORNER + 1);
        // The band along one side, from the end of this corner's arc to the start of the next,
        // down to the two corner centres.
        idx.insert(idx.end(), {centre, last, next_first, centre, next_first, RING + next});
    }
    idx.insert(idx.end(), {RING, RING + 1, RING + 2, RING, RING + 2, RING + 3});
    emit(nullptr, v, idx);
}

// Keys the block by its text, box and style, then draws it as one tinted quad per laid-out piece.
void SdlCanvas::draw_text(Rect2 box, std::string_view text, const TextStyle& style) {
    if (!renderer_ || text.empty() || style.size <= 0.0f) {
        return;
    }
    // Laying out and rasterising happen only when no picture of the block is kept.
    Hasher key;
    key.add(std::string_view("text")).add(text).add(box).add(style.size).add(style.color);
    key.add(static_cast<int>(style.align)).add(static_cast<int>(style.valign)).add(style.wrap);
    key.add(style.outline_size).add(style.outline_color).add(style.shadow_offset);
    key.add(style.shadow_color).add(style.line_spacing);
    std::vector<TextCache::Piece> pieces;
    bool laid_out = false;
    // Shared by both callbacks below, and remembers its result: measuring the box and painting
    // over two backgrounds need the layout just once.
    auto lay_out = [&] {
        if (!laid_out) {
            pieces = text_.pieces(box, text, style, std::max(local_pixel_scale().y, 1e-4f), frame_);
            laid_out = true;
        }
    };
    cached(
        key.value(),
        [&] {
            lay_out();
            if (pieces.empty()) {
                return Rect2{box.position, {}};
            }
            Vec2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
            for (const TextCache::Piece& p : pieces) {
                // The box comes from the pieces and not from `box`, so whatever is laid out beyond
                // it is still inside the picture.
                Vec2 end = p.at + p.size();
                lo = {std::min(lo.x, p.at.x), std::min(lo.y, p.at.y)};
                hi = {std::max(hi.x, end.x), std::max(hi.y, end.y)};
            }
            return Rect2{lo, hi - lo};
        },
        [&] {
            lay_out();
            for (const TextCache::Piece& p : pieces) {
                Vec2 s = p.size();
                const Vec2 corners[4] = {p.at, p.at + Vec2{s.x, 0.0f}, p.at + s,
                                         p.at + Vec2{0.0f, s.y}};
                const Vec2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
                quad(p.raster->texture, corners, uvs, p.color);
            }
        });
}

// Takes neither the transform nor the canvas scale into account, so the result does not change
// with the window's size.
Vec2 SdlCanvas::measure_text(std::string_view text, const TextStyle& style,
                             float wrap_width) const {
    return TextMetrics::measure(text, style, wrap_width);
}

// The rectangle goes in with the transform of this moment, and a later set_transform() does not
// pass the clip a new one.
void SdlCanvas::push_clip_rect(Rect2 rect) {
    clips_.push(rect, pixel_transform_);
}

void SdlCanvas::pop_clip_rect() {
    clips_.pop();
}

// White through vertex_color() is just the canvas tint. It goes on here because pictures are
// painted without it, which lets one picture serve under changing tints and blend modes.
void SdlCanvas::blit(const PictureCache::Picture& picture, int ox, int oy) {
    rasteriser_.blit(picture, ox, oy, vertex_color(colors::WHITE), blend_);
}

}  // namespace kv
