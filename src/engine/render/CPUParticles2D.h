#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Random.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node2D.h"

namespace kv {

/// Particles simulated on the CPU each frame (`_process`, so they stop while
/// paused unless the pause mode says otherwise). Emits `amount` particles per
/// `lifetime` seconds (all at once with explosiveness 1), each going off in
/// `direction` ± `spread` degrees at a speed in [initial_velocity_min, max],
/// pulled by `gravity` (units/s²) and slowed by `damping` (units/s²). Scale and
/// colour go from their start to their end values over each particle's life.
/// Without a texture a particle is a soft disc of radius 4 × scale.
/// A one-shot emitter emits one cycle, then turns `emitting` off and sends
/// `finished` once the last particle dies. Same seed, same particles.
/// Positions are in the node's local units unless `local_coords` is off, in
/// which case live particles stay where they were emitted in the canvas.
class CPUParticles2D : public Node2D {
  public:
    struct Particle {
        Vec2 position;
        Vec2 velocity;
        float age = 0.0f;
        float lifetime = 1.0f;
        float rotation = 0.0f;
        float angular_velocity = 0.0f;
        float scale_jitter = 1.0f;
        bool alive = false;
    };

    explicit CPUParticles2D(std::string name = "CPUParticles2D");

    bool is_emitting() const { return emitting_; }
    /// Turning it on starts a new cycle.
    void set_emitting(bool e);
    int get_amount() const { return amount_; }
    void set_amount(int n);
    float get_lifetime() const { return lifetime_; }
    void set_lifetime(float s) { lifetime_ = s > 0.001f ? s : 0.001f; }
    bool get_one_shot() const { return one_shot_; }
    void set_one_shot(bool o) { one_shot_ = o; }
    float get_explosiveness() const { return explosiveness_; }
    void set_explosiveness(float e) { explosiveness_ = e < 0 ? 0 : (e > 1 ? 1 : e); }
    /// Randomness of each particle's lifetime (0..1 of `lifetime` taken off).
    void set_lifetime_randomness(float r) { lifetime_randomness_ = r; }
    float get_preprocess() const { return preprocess_; }
    /// Seconds simulated at once when emission starts (a field already full).
    void set_preprocess(float s) { preprocess_ = s; }

    Vec2 get_direction() const { return direction_; }
    void set_direction(Vec2 d) { direction_ = d; }
    float get_spread() const { return spread_degrees_; }
    void set_spread(float degrees) { spread_degrees_ = degrees; }
    void set_initial_velocity(float v) { velocity_min_ = velocity_max_ = v; }
    void set_initial_velocity_range(float min, float max) {
        velocity_min_ = min;
        velocity_max_ = max;
    }
    float get_initial_velocity_min() const { return velocity_min_; }
    float get_initial_velocity_max() const { return velocity_max_; }
    Vec2 get_gravity() const { return gravity_; }
    void set_gravity(Vec2 g) { gravity_ = g; }
    void set_damping(float d) { damping_ = d; }
    /// Particles start anywhere within this radius of the emitter.
    void set_emission_sphere_radius(float r) { emission_radius_ = r; }
    /// Spin range in degrees per second.
    void set_angular_velocity_range(float min, float max) {
        angular_min_ = min;
        angular_max_ = max;
    }

    void set_scale_amount(float start, float end) {
        scale_start_ = start;
        scale_end_ = end;
    }
    /// Random factor on each particle's scale: 1 ± random × `r`.
    void set_scale_randomness(float r) { scale_random_ = r; }
    void set_color(Color start, Color end) {
        color_start_ = start;
        color_end_ = end;
    }
    void set_color(Color c) { set_color(c, c); }
    Color get_color_start() const { return color_start_; }
    Color get_color_end() const { return color_end_; }

    const TextureRef& get_texture() const { return texture_; }
    void set_texture(TextureRef t) { texture_ = std::move(t); }
    void set_texture(const std::string& picture);
    /// Additive blending suits glows and sparks.
    void set_additive(bool a) { additive_ = a; }
    bool is_additive() const { return additive_; }
    void set_local_coords(bool l) { local_coords_ = l; }
    bool get_local_coords() const { return local_coords_; }

    void set_seed(std::uint64_t seed);
    /// Kills every particle and starts a fresh cycle with the seed.
    void restart();
    /// Advances the simulation by `dt` seconds (what `_process` does).
    void advance(double dt);

    int get_alive_count() const;
    const std::vector<Particle>& get_particles() const { return particles_; }

    void _ready() override;
    void _process(double delta) override;
    void _draw(Canvas& canvas) override;

    sigc::signal<void()> finished;

  private:
    void spawn(Particle& p);
    int emitted_target(double cycle_time) const;

    bool emitting_ = true;
    int amount_ = 8;
    float lifetime_ = 1.0f;
    bool one_shot_ = false;
    float explosiveness_ = 0.0f;
    float lifetime_randomness_ = 0.0f;
    float preprocess_ = 0.0f;
    Vec2 direction_{1.0f, 0.0f};
    float spread_degrees_ = 45.0f;
    float velocity_min_ = 0.0f;
    float velocity_max_ = 0.0f;
    Vec2 gravity_{0.0f, 98.0f};
    float damping_ = 0.0f;
    float emission_radius_ = 0.0f;
    float angular_min_ = 0.0f;
    float angular_max_ = 0.0f;
    float scale_start_ = 1.0f;
    float scale_end_ = 1.0f;
    float scale_random_ = 0.0f;
    Color color_start_ = colors::WHITE;
    Color color_end_ = colors::WHITE;
    TextureRef texture_;
    bool additive_ = false;
    bool local_coords_ = true;

    std::uint64_t seed_ = 1;
    Random random_{1};
    std::vector<Particle> particles_;
    double cycle_time_ = 0.0;
    int emitted_in_cycle_ = 0;
    bool cycle_done_ = false;
    bool finished_sent_ = true;
    bool preprocessed_ = false;
};

}  // namespace kv
