#pragma once

#include <string>

#include "engine/render/CPUParticles2D.h"

namespace kv {

/// Particles that stream along spirals between two radii around the emitter:
/// inward (matter falling into a black hole) or outward (anti-matter flowing
/// out). Keeps the emitter interface (amount, lifetime, emitting, texture,
/// colours), so a longer lifetime slows the stream. Radii in local units.
class RadialParticles : public CPUParticles2D {
  public:
    explicit RadialParticles(std::string name = "RadialParticles", bool inward = true);

    void set_radii(float inner, float outer) {
        inner_radius_ = inner;
        outer_radius_ = outer;
    }
    /// Turn (radians) a particle makes over its trip.
    void set_swirl(float radians) { swirl_ = radians; }
    bool is_inward() const { return inward_; }

    void _ready() override;
    void _process(double delta) override;
    void _draw(Canvas& canvas) override;

  private:
    bool inward_;
    float inner_radius_ = 26.0f;
    float outer_radius_ = 70.0f;
    float swirl_ = 2.4f;
    double cycle_ = 0.0;  ///< 0..1 through a particle's trip
};

}  // namespace kv
