#pragma once

#include <memory>

#include "engine/core/Color.h"
#include "engine/render/Texture.h"
#include "engine/render/Window.h"

namespace kv {

class SceneTree;
class SdlCanvas;

/// Draws a scene tree into a Window each frame: the main canvas through the
/// current Camera2D, then every CanvasLayer in screen space by layer (layers
/// < 0 below the main canvas). Within a canvas items draw by effective z
/// index, then tree order; hidden items and their children are skipped. The
/// viewport is the tree's design size stretched over the whole window.
class Renderer {
  public:
    explicit Renderer(Window& window);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    /// Draws one frame of `tree` into the window's frame target (not presented).
    void draw(SceneTree& tree);
    /// Sets the tree's draw_hook to draw and present every frame.
    void attach(SceneTree& tree);
    /// Rasterises and uploads `texture` for drawing at `scale` pixels per natural unit, ahead
    /// of the frame that draws it: start-up work done while something else is awaited.
    void prepare(const TextureRef& texture, float scale);
    /// Pixels per design unit of frames of `design_size` in this window.
    float pixel_scale_for(Vec2 design_size) const;
    /// Background colour behind everything.
    void set_clear_color(Color c) { clear_color_ = c; }

    Window& get_window() { return window_; }

  private:
    Window& window_;
    std::unique_ptr<SdlCanvas> canvas_;
    Color clear_color_ = Color::hex(0x05060f);
};

}  // namespace kv
