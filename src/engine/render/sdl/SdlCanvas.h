#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "engine/render/Canvas.h"
#include "engine/render/Window.h"
#include "engine/render/sdl/PictureCache.h"

namespace kv {

/// The Canvas of a Window's SDL renderer. Everything becomes triangles
/// (SDL_RenderGeometry) transformed straight to window pixels, so pictures and
/// text are rasterised at the pixel size they appear at. Keeps the rasters of
/// textures (per size bucket) and of text lines, dropping those unused for a while.
/// Every drawing that recurs unchanged from frame to frame (a label's text, a
/// panel, an orbit ring, a sprite at rest) is painted once into a picture and
/// then copied: the software rasteriser pays for triangles and tinting by the
/// pixel, while a plain copy is cheap.
/// Internal to the renderer.
class SdlCanvas final : public Canvas {
  public:
    explicit SdlCanvas(Window& window);
    ~SdlCanvas() override;

    /// Starts a frame for a viewport of `design_size` stretched over the window.
    void begin(Vec2 design_size);
    /// Ends the frame (drops stale rasters).
    void end();
    /// Drops every clip rectangle (between items, so one item's clip never leaks).
    void reset_clip();

    Transform2D get_transform() const override { return transform_; }
    void set_transform(const Transform2D& t) override;
    Color get_modulate() const override { return modulate_; }
    void set_modulate(Color c) override { modulate_ = c; }
    Vec2 get_viewport_size() const override { return design_size_; }
    float get_pixel_scale() const override { return pixel_scale_; }
    void set_blend_mode(BlendMode mode) override { blend_ = mode; }
    BlendMode get_blend_mode() const override { return blend_; }

    void draw_texture(const TextureRef& texture, Vec2 position, Color modulate, bool flip_h,
                      bool flip_v) override;
    void draw_texture_rect(const TextureRef& texture, Rect2 dest, bool tile, Color modulate,
                           bool flip_h, bool flip_v) override;
    void draw_texture_rect_region(const TextureRef& texture, Rect2 dest, Rect2 src_region,
                                  Color modulate, bool flip_h, bool flip_v) override;
    void draw_texture_instances(const TextureRef& texture, Rect2 dest,
                                std::span<const Transform2D> transforms,
                                std::span<const Color> colors) override;
    void draw_line(Vec2 from, Vec2 to, Color color, float width) override;
    void draw_polyline(std::span<const Vec2> points, Color color, float width,
                       const TextureRef& texture, bool closed, bool stretch_texture) override;
    void draw_polyline_colors(std::span<const Vec2> points, std::span<const Color> colors,
                              float width) override;
    void draw_polygon(std::span<const Vec2> points, Color color) override;
    void draw_textured_polygon(std::span<const Vec2> points, std::span<const Vec2> uvs,
                               const TextureRef& texture, Color color) override;
    void draw_circle(Vec2 center, float radius, Color color) override;
    void draw_arc(Vec2 center, float radius, float start_angle, float end_angle, Color color,
                  float width, int point_count) override;
    void draw_rect(Rect2 rect, Color color, bool filled, float width) override;
    void draw_rounded_rect(Rect2 rect, float radius, Color color) override;
    void draw_text(Rect2 box, std::string_view text, const TextStyle& style) override;
    Vec2 measure_text(std::string_view text, const TextStyle& style,
                      float wrap_width) const override;
    void push_clip_rect(Rect2 rect) override;
    void pop_clip_rect() override;

    /// Rasterises and uploads `texture` for drawing at `scale` pixels per natural unit before
    /// a frame draws it.
    void prepare(const TextureRef& texture, float scale) { raster_for(texture, scale); }
    /// Pixels per design unit of a viewport `design_size` large stretched over `window`.
    static float pixel_scale(PixelSize window, Vec2 design_size);

  private:
    struct Raster {
        /// Null until SDL draws it, for one kept as `argb` (see texture_of).
        mutable SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
        std::uint64_t last_used = 0;
        /// Its pixels, kept once it is drawn turned or stretched, or as it is rasterised
        /// for a headless frame (see load_pixels).
        mutable Image pixels;
        /// An opaque one's pixels as 0xAARRGGBB, where the canvas copies into the frame itself.
        std::vector<std::uint32_t> argb;
        /// Its pixels as a 0xAARRGGBB surface, kept once it is drawn stretched (see
        /// stretched_quad).
        mutable std::shared_ptr<SDL_Surface> surface;
    };
    /// The frame's own pixels, where the canvas writes them itself (see direct_frame).
    struct FramePixels {
        std::uint32_t* pixels = nullptr;
        int pitch = 0;  // pixels per row
        SDL_Rect area;  // what may be drawn: the frame within the clip
        std::uint32_t* row(int y) const { return pixels + static_cast<std::ptrdiff_t>(y) * pitch; }
    };
    struct Layout {
        std::vector<std::string> lines;
        std::uint64_t last_used = 0;
    };
    /// One raster of a text block (a line's fill, outline or shadow) and where it goes.
    struct TextPiece {
        const Raster* raster;
        Vec2 at;
        Color color;
        float pixels_per_unit;
        Vec2 size() const {
            return {static_cast<float>(raster->width) / pixels_per_unit,
                    static_cast<float>(raster->height) / pixels_per_unit};
        }
    };
    struct TextureEntry {
        std::weak_ptr<Texture> owner;
        std::uint64_t version = 0;
        std::map<int, Raster> rasters;  // by size bucket
    };

    /// A raster of `texture` good for drawing it at `scale` pixels per natural unit.
    const Raster* raster_for(const TextureRef& texture, float scale);
    /// The lines `text` breaks into (kept while in use: wrapping measures every word).
    const std::vector<std::string>& layout_for(std::string_view text, float size, float wrap_width);
    const Raster* text_raster(TTF_Font* font, const std::string& line);
    /// Pixels per local unit along the local x and y axes.
    Vec2 local_pixel_scale() const;
    SDL_FPoint to_px(Vec2 local) const;
    SDL_Color vertex_color(Color c) const;
    void emit(SDL_Texture* texture, std::vector<SDL_Vertex>& vertices,
              const std::vector<int>& indices);
    /// Emits triangles textured with `raster` (untextured when null).
    void emit_raster(const Raster* raster, std::vector<SDL_Vertex>& vertices,
                     const std::vector<int>& indices);
    /// The SDL texture of `raster`, uploaded from its `argb` copy the first time SDL draws
    /// it; null when it cannot be made.
    SDL_Texture* texture_of(const Raster& raster);
    void quad(SDL_Texture* texture, const Vec2 corners[4], const Vec2 uvs[4], Color color);
    void strip(std::span<const Vec2> points, std::span<const Color> colors, float width,
               bool closed, const TextureRef& texture, bool stretch);
    /// A white disc `size` pixels across with a one-pixel soft rim (kept per size).
    const TextureRef& disc_texture(int size);
    void fill_convex(const std::vector<Vec2>& pts, Color color, bool soft_edge = false);
    /// Adds the fading one-pixel rim of the outline `pts` (the first vertices of `v`).
    void add_soft_rim(const std::vector<Vec2>& pts, SDL_Color col, std::vector<SDL_Vertex>& v,
                      std::vector<int>& idx);
    void purge();
    /// The frame's pixels when the canvas may blend into them itself (a headless frame,
    /// not a picture being painted), SDL's pending drawing done; false otherwise.
    /// Its loops cost a fraction of SDL's per pixel and almost nothing per call.
    bool direct_frame(FramePixels& out);
    /// Draws what `paint` draws, or the kept picture of it (see PictureCache);
    /// `bounds()` gives the local rectangle that holds it, asked only to make a picture.
    template <class Bounds, class Paint>
    void cached(std::uint64_t key, Bounds&& bounds, Paint&& paint);
    template <class Paint>
    PictureCache::Picture paint_picture(Paint&& paint, int x0, int y0, int w, int h);
    /// Copies a picture whose drawing has its local origin at pixel (ox, oy).
    void blit(const PictureCache::Picture& picture, int ox, int oy);
    /// Draws a turned picture by sampling it per pixel into a scratch texture and
    /// copying that: SDL's textured triangles cost many times more per pixel.
    /// False when it cannot (the caller draws triangles instead).
    bool turned_quad(const TextureRef& tex, const Raster& raster, Rect2 dest, Vec2 uv0, Vec2 uv1,
                     Color modulate);
    /// Loads `raster.pixels` when they are not kept yet; false when it cannot.
    bool load_pixels(const TextureRef& tex, const Raster& raster);
    /// Draws a whole picture stretched along the axes into the frame: stretched by SDL's
    /// own stretcher into a scratch surface, then blended, which is what SDL's renderer does
    /// but without its per-draw conversions and allocations. False when it cannot (the
    /// caller draws triangles instead, so the frame is the same either way).
    bool stretched_quad(const TextureRef& tex, const Raster& raster, Vec2 a, Vec2 b,
                        const Transform2D& to_px, SDL_Color col);
    /// Copies an opaque raster drawn at its own pixel size (a backdrop) straight
    /// into the frame; false when it cannot.
    bool copy_into_frame(const Raster& raster, Rect2 dest, Vec2 uv0, Vec2 uv1, Color modulate);
    void texture_region(const TextureRef& tex, Rect2 dest, Rect2 src, Color modulate, bool flip_h,
                        bool flip_v);
    void strip_now(std::span<const Vec2> points, std::span<const Color> colors, float width,
                   bool closed, const TextureRef& texture, bool stretch);
    void circle_fan(Vec2 center, float radius, Color color);
    void rounded_rect_now(Rect2 rect, float radius, Color color);
    std::vector<TextPiece> text_pieces(Rect2 box, std::string_view text, const TextStyle& style);

    Window& window_;
    SDL_Renderer* renderer_;
    Transform2D transform_;
    Transform2D pixel_transform_;  // local → window pixels
    Transform2D viewport_to_px_;
    Color modulate_ = colors::WHITE;
    BlendMode blend_ = BlendMode::Mix;
    Vec2 design_size_{720, 1280};
    float pixel_scale_ = 1.0f;
    std::uint64_t frame_ = 0;
    std::vector<SDL_Rect> clips_;
    bool clip_empty_ = false;

    std::map<const Texture*, TextureEntry> textures_;
    std::map<std::pair<TTF_Font*, std::string>, Raster> text_;
    std::map<int, TextureRef> discs_;                                  // by pixel size
    std::map<std::tuple<std::string, float, float>, Layout> layouts_;  // text, size, wrap width
    PictureCache pictures_;
    SDL_Texture* scratch_ = nullptr;  // streaming, for turned_quad
    int scratch_w_ = 0, scratch_h_ = 0;
    std::vector<Pixel> scratch_pixels_;
    std::vector<std::uint32_t> row_pixels_;  // one sampled row (turned_quad)
    std::shared_ptr<SDL_Surface> stretch_;   // scratch of stretched_quad
    bool painting_picture_ = false;
};

}  // namespace kv
