/*
 * Draws a stream of particles computed from one shared phase instead of simulating them singly.
 * _process advances that phase while emitting, and _draw derives the place, size and colour of
 * each particle from the phase and its index. No particle state is kept between frames.
 */
#include "game/Massive/RadialParticles.h"

#include <cmath>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Canvas.h"
#include "engine/render/Texture.h"

namespace kv {

RadialParticles::RadialParticles(std::string name, bool inward)
    : CPUParticles2D(std::move(name)), inward_(inward) {}

void RadialParticles::_ready() {
    CPUParticles2D::_ready();
    set_process(true);
}

void RadialParticles::_process(double delta) {
    // Progress accumulates per frame, so a new lifetime changes the speed without a jump.
    if (is_emitting()) {
        // With a lifetime of 2 s, a frame of 0.1 s adds 0.05; the wrap keeps the phase below 1.
        cycle_ = fposmod(cycle_ + delta / get_lifetime(), 1.0);
    }
}

void RadialParticles::_draw(Canvas& canvas) {
    const int count = get_amount();
    if (!is_emitting() || count <= 0) {
        return;
    }
    const Transform2D base = canvas.get_transform();
    const TextureRef& texture = get_texture();
    if (is_additive()) {
        canvas.set_blend_mode(BlendMode::Add);
    }
    std::vector<Transform2D> where;
    std::vector<Color> colors;
    for (int i = 0; i < count; ++i) {
        // Offsets of 1 ÷ count space the particles evenly through the trip: with cycle 0.9 and
        // count 4, particle 1 is at 0.15.
        const double phase = fposmod(cycle_ + static_cast<double>(i) / count, 1.0);
        // Here t is 0 at the outer radius and 1 at the inner one, so an outward stream runs it
        // backwards.
        const double t = inward_ ? phase : 1.0 - phase;
        const double radius = outer_radius_ + (inner_radius_ - outer_radius_) * t;
        // Golden-angle spacing spreads the streams evenly without a visible pattern.
        const double angle = i * 2.39996323 + swirl_ * t;
        const Vec2 at{radius * std::cos(angle), radius * std::sin(angle)};
        // Fade in where a particle appears and out where it vanishes.
        const float fade = static_cast<float>(std::sin(PI * phase));
        const Color col =
            get_color_start().linear_interpolate(get_color_end(), static_cast<float>(t));
        const float scale = static_cast<float>(0.6 + 0.6 * (1.0 - t));
        const Transform2D local = Transform2D::from_trs(at, 0.0f, {scale, scale});
        if (texture) {
            where.push_back(local);
            colors.push_back(col.with_alpha(col.a * fade));
        } else {
            // Circles go through the canvas transform one at a time, which is why base is put back
            // after the loop; textured particles are collected and drawn in one call under base.
            canvas.set_transform(base * local);
            canvas.draw_circle({}, 2.5f, col.with_alpha(col.a * fade));
        }
    }
    if (texture) {
        const Vec2 s = texture->get_size();
        canvas.draw_texture_instances(texture, Rect2{s * -0.5f, s}, where, colors);
    }
    canvas.set_transform(base);
    canvas.set_blend_mode(BlendMode::Mix);
}

}  // namespace kv
