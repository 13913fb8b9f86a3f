#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node2D.h"

namespace kv {

class Renderer;

/// A deep-space backdrop: a dark gradient, soft nebula clouds and several
/// layers of stars filling the viewport. Draws in screen space whatever canvas
/// it is in (put it first, or in a CanvasLayer with a negative layer); the
/// star layers drift against the camera's position by their parallax factor
/// and the bright stars twinkle. The gradient and clouds are painted once per
/// viewport size into one picture (drawing them as big translucent shapes
/// every frame is too slow for the software renderer), shared by every starfield
/// of the same look. Deterministic for a seed.
class Starfield : public Node2D {
  public:
    struct Star {
        Vec2 position;  ///< 0..1 of the tile
        float radius;
        float brightness;
        float twinkle_phase;
        Color tint;
    };
    struct Layer {
        float parallax;  ///< 0 = fixed to the screen, 1 = moves with the world
        std::vector<Star> stars;
    };

    explicit Starfield(std::string name = "Starfield", std::uint64_t seed = 7);

    /// Paints (or reads back) and uploads the backdrop of the look every screen has, for a
    /// viewport of `viewport` design units, before the first frame needs it.
    static void paint_ahead(Renderer& renderer, Vec2 viewport);

    /// Rebuilds the layers (star counts per 720 × 1280 screen).
    void generate(std::uint64_t seed);
    void set_nebula_colors(Color a, Color b) {
        nebula_a_ = a;
        nebula_b_ = b;
        backdrop_.reset();
    }
    void set_twinkle(bool on) { twinkle_ = on; }
    const std::vector<Layer>& get_layers() const { return layers_; }

    void _process(double delta) override;
    void _draw(Canvas& canvas) override;

  private:
    /// What the backdrop picture depends on, for sharing it between starfields.
    std::vector<float> backdrop_key(Vec2 viewport, float pixel_scale) const;
    /// The backdrop for this look and size: painted, or one painted before by any starfield.
    TextureRef painted_backdrop(Vec2 viewport, float pixel_scale) const;
    TextureRef paint_backdrop(Vec2 viewport, float pixel_scale) const;

    struct Cloud {
        Vec2 position;
        float radius;
        Color color;
    };

    std::vector<Layer> layers_;
    std::vector<Cloud> clouds_;
    Color top_ = Color::hex(0x070a1f);
    Color bottom_ = Color::hex(0x120a26);
    Color nebula_a_ = Color::hex(0x5a3aa8, 0.34f);
    Color nebula_b_ = Color::hex(0x137a9a, 0.26f);
    TextureRef backdrop_;
    TextureRef glow_;
    Vec2 backdrop_size_;
    double time_ = 0.0;
    bool twinkle_ = true;
};

}  // namespace kv
