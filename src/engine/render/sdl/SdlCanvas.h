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
#include "engine/render/sdl/ClipStack.h"
#include "engine/render/sdl/FrameRasteriser.h"
#include "engine/render/sdl/PictureCache.h"
#include "engine/render/sdl/RasterCache.h"
#include "engine/render/sdl/TextCache.h"

namespace kv {

/// The Canvas of a Window's SDL renderer. Everything becomes triangles
/// (SDL_RenderGeometry) transformed straight to window pixels, so pictures and
/// text are rasterised at the pixel size they appear at. Keeps the rasters of
/// textures (per size bucket) and of text lines, dropping those unused for a while.
/// Every drawing that recurs unchanged from frame to frame (a label's text, a
/// panel, an orbit ring, a sprite at rest) is painted once into a picture and
/// then copied: the software rasteriser pays for triangles and tinting by the
/// pixel, while a plain copy is cheap. The rasters, the text, the clip and the
/// canvas's own pixel loops each have a class of their own beside this one.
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
    void prepare(const TextureRef& texture, float scale) {
        rasters_.raster_for(texture, scale, frame_);
    }
    /// Pixels per design unit of a viewport `design_size` large stretched over `window`.
    static float pixel_scale(PixelSize window, Vec2 design_size);

  private:
    /// Pixels per local unit along the local x and y axes.
    Vec2 local_pixel_scale() const;
    SDL_FPoint to_px(Vec2 local) const;
    SDL_Color vertex_color(Color c) const;
    void emit(SDL_Texture* texture, std::vector<SDL_Vertex>& vertices,
              const std::vector<int>& indices);
    /// Emits triangles textured with `raster` (untextured when null).
    void emit_raster(const Raster* raster, std::vector<SDL_Vertex>& vertices,
                     const std::vector<int>& indices);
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
    /// Hands the renderer to the parts that draw with it.
    void use_renderer();
    /// Draws what `paint` draws, or the kept picture of it (see PictureCache);
    /// `bounds()` gives the local rectangle that holds it, asked only to make a picture.
    template <class Bounds, class Paint>
    void cached(std::uint64_t key, Bounds&& bounds, Paint&& paint);
    template <class Paint>
    PictureCache::Picture paint_picture(Paint&& paint, std::uint64_t key, int x0, int y0, int w,
                                        int h);
    /// Pictures painted through a GPU read-back are kept in the RasterDiskCache, so a later
    /// run uploads them instead. Keyed by the picture's key, place and size.
    static std::uint64_t picture_disk_key(std::uint64_t key, int x0, int y0, int w, int h);
    /// A picture of `rgba` (straight alpha) uploaded for the renderer, placed at (x0, y0).
    PictureCache::Picture upload_picture(const std::uint32_t* rgba, int x0, int y0, int w, int h);
    /// The kept picture (uploaded), or none (no texture).
    PictureCache::Picture kept_picture(std::uint64_t key, int x0, int y0, int w, int h);
    static void keep_picture(std::uint64_t key, int x0, int y0, int w, int h,
                             const std::vector<std::uint32_t>& rgba);
    /// Copies a picture whose drawing has its local origin at pixel (ox, oy).
    void blit(const PictureCache::Picture& picture, int ox, int oy);
    void texture_region(const TextureRef& tex, Rect2 dest, Rect2 src, Color modulate, bool flip_h,
                        bool flip_v);
    void strip_now(std::span<const Vec2> points, std::span<const Color> colors, float width,
                   bool closed, const TextureRef& texture, bool stretch);
    void circle_fan(Vec2 center, float radius, Color color);
    void rounded_rect_now(Rect2 rect, float radius, Color color);

    Window& window_;
    SDL_Renderer* renderer_;
    std::uint64_t renderer_generation_;
    Transform2D transform_;
    Transform2D pixel_transform_;  // local → window pixels
    Transform2D viewport_to_px_;
    Color modulate_ = colors::WHITE;
    BlendMode blend_ = BlendMode::Mix;
    Vec2 design_size_{720, 1280};
    float pixel_scale_ = 1.0f;
    std::uint64_t frame_ = 0;

    RasterCache rasters_;
    TextCache text_;
    std::map<int, TextureRef> discs_;  // by pixel size
    PictureCache pictures_;
    GeometryBatch batch_;
    ClipStack clips_;
    FrameRasteriser rasteriser_;
};

}  // namespace kv
