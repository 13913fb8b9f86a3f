#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Rect2.h"
#include "engine/core/Transform2D.h"
#include "engine/core/Vec2.h"
#include "engine/render/TextStyle.h"
#include "engine/render/Texture.h"

namespace kv {

/// Mix: normal alpha blending; Add: glows and sparks; Replace: opaque
/// backdrops (no blending, the fastest way to fill the screen).
enum class BlendMode { Mix, Add, Replace };

/// What a CanvasItem draws on. Before `_draw` the renderer sets the item's
/// transform (item local → viewport design units) and its draw modulate
/// (inherited modulate × self modulate); every call below is in the item's
/// local units and is tinted by that modulate times the call's own colour.
/// Texture regions are in the texture's natural size (design units), not pixels.
/// Nothing here throws: a null texture draws the missing-picture placeholder.
class Canvas {
  public:
    virtual ~Canvas() = default;

    // --- state ---------------------------------------------------------------
    /// Local → viewport (design units) transform applied to every draw.
    virtual Transform2D get_transform() const = 0;
    virtual void set_transform(const Transform2D& t) = 0;
    /// Tint applied to every draw (alpha included).
    virtual Color get_modulate() const = 0;
    virtual void set_modulate(Color c) = 0;
    /// Size of the viewport in design units.
    virtual Vec2 get_viewport_size() const = 0;
    /// Window pixels per design unit (for choosing detail levels).
    virtual float get_pixel_scale() const = 0;
    /// How the draws that follow combine with what is below.
    virtual void set_blend_mode(BlendMode mode) = 0;
    virtual BlendMode get_blend_mode() const = 0;

    // --- pictures ------------------------------------------------------------
    /// The whole texture with its top-left corner at `position`, at natural size.
    virtual void draw_texture(const TextureRef& texture, Vec2 position,
                              Color modulate = colors::WHITE, bool flip_h = false,
                              bool flip_v = false) = 0;
    /// The whole texture stretched over `dest`, or repeated at natural size when `tile`.
    virtual void draw_texture_rect(const TextureRef& texture, Rect2 dest, bool tile = false,
                                   Color modulate = colors::WHITE, bool flip_h = false,
                                   bool flip_v = false) = 0;
    /// The part `src_region` of the texture stretched over `dest`.
    virtual void draw_texture_rect_region(const TextureRef& texture, Rect2 dest, Rect2 src_region,
                                          Color modulate = colors::WHITE, bool flip_h = false,
                                          bool flip_v = false) = 0;

    /// Many copies of one texture in a single draw (particles): copy i is `dest`
    /// under `transforms[i]` (in local units) tinted by `colors[i]`. Nothing is
    /// drawn when the two spans differ in length.
    virtual void draw_texture_instances(const TextureRef& texture, Rect2 dest,
                                        std::span<const Transform2D> transforms,
                                        std::span<const Color> colors) = 0;

    // --- shapes --------------------------------------------------------------
    virtual void draw_line(Vec2 from, Vec2 to, Color color, float width = 1.0f) = 0;
    /// Connected segments with mitred joints. With a texture the texture is
    /// repeated along the length, one tile per texture width scaled to the
    /// line's width (or stretched once over the whole length when
    /// `stretch_texture`); its colour is multiplied by `color`.
    virtual void draw_polyline(std::span<const Vec2> points, Color color, float width = 1.0f,
                               const TextureRef& texture = nullptr, bool closed = false,
                               bool stretch_texture = false) = 0;
    /// A filled simple polygon (convex or concave, not self-intersecting).
    virtual void draw_polygon(std::span<const Vec2> points, Color color) = 0;
    /// A filled polygon with a texture mapped by `uvs` (0..1, same count as points).
    virtual void draw_textured_polygon(std::span<const Vec2> points, std::span<const Vec2> uvs,
                                       const TextureRef& texture, Color color = colors::WHITE) = 0;
    virtual void draw_circle(Vec2 center, float radius, Color color) = 0;
    /// An outline arc from `start_angle` to `end_angle` (radians, clockwise on screen).
    virtual void draw_arc(Vec2 center, float radius, float start_angle, float end_angle,
                          Color color, float width = 1.0f, int point_count = 0) = 0;
    /// A filled rectangle, or its outline of `width` when not filled.
    virtual void draw_rect(Rect2 rect, Color color, bool filled = true, float width = 1.0f) = 0;
    /// A filled rectangle with rounded corners of `radius`.
    virtual void draw_rounded_rect(Rect2 rect, float radius, Color color) = 0;

    // --- text ----------------------------------------------------------------
    /// Text laid out in `box`: wrapped to box width when `style.wrap` (and the
    /// width is > 0), each line aligned horizontally in the box, the block
    /// aligned vertically in the box height (a box height of 0 means "top").
    /// '\n' always breaks a line.
    virtual void draw_text(Rect2 box, std::string_view text, const TextStyle& style) = 0;
    /// One line with its top-left at `position`.
    void draw_string(Vec2 position, std::string_view text, float size, Color color) {
        TextStyle s;
        s.size = size;
        s.color = color;
        draw_text(Rect2{position, Vec2{}}, text, s);
    }
    /// Size of the laid-out text block in design units (see TextMetrics).
    virtual Vec2 measure_text(std::string_view text, const TextStyle& style,
                              float wrap_width = 0.0f) const = 0;

    // --- clipping ------------------------------------------------------------
    /// Restricts drawing to `rect` (local units; its transformed bounding box),
    /// intersected with the clip already in force. Pair with pop_clip_rect.
    virtual void push_clip_rect(Rect2 rect) = 0;
    virtual void pop_clip_rect() = 0;
};

}  // namespace kv
