/*
 * Simulates a pool of particles and draws the live ones. _process calls advance(), which ages and
 * moves the particles, then spawns new ones by cycle time and finally checks whether a stopped
 * emitter has run dry. Slots are marked dead and reused rather than removed, so after construction
 * the pool changes size only in set_amount(). Random draws come in a fixed order from one seeded
 * generator, so the same settings and time steps repeat a run.
 */
#include "engine/render/CPUParticles2D.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Canvas.h"

namespace kv {

CPUParticles2D::CPUParticles2D(std::string name) : Node2D(std::move(name)) {
    particles_.resize(static_cast<std::size_t>(amount_));
    set_process(true);
}

void CPUParticles2D::set_amount(int n) {
    // At least one slot, since advance() takes the emission number modulo the pool size.
    amount_ = std::max(1, n);
    particles_.resize(static_cast<std::size_t>(amount_));
}

void CPUParticles2D::set_texture(const std::string& picture) {
    texture_ = Texture::load(picture);
}

void CPUParticles2D::set_seed(std::uint64_t seed) {
    seed_ = seed;
    random_.seed(seed);
}

void CPUParticles2D::set_emitting(bool e) {
    // Only a change from off to on begins a cycle; repeating true leaves the running one alone,
    // and particles still alive carry on.
    if (e && !emitting_) {
        cycle_time_ = 0.0;
        emitted_in_cycle_ = 0;
        cycle_done_ = false;
        finished_sent_ = false;
    }
    emitting_ = e;
}

void CPUParticles2D::restart() {
    random_.seed(seed_);
    for (Particle& p : particles_) {
        p.alive = false;
    }
    cycle_time_ = 0.0;
    emitted_in_cycle_ = 0;
    cycle_done_ = false;
    finished_sent_ = false;
    emitting_ = true;
    preprocessed_ = false;
}

int CPUParticles2D::get_alive_count() const {
    return static_cast<int>(std::count_if(particles_.begin(), particles_.end(),
                                          [](const Particle& p) { return p.alive; }));
}

void CPUParticles2D::_ready() {
    Node2D::_ready();
    // An emitter that begins switched off has nothing to finish, so no signal is due for it.
    finished_sent_ = !emitting_;
    random_.seed(seed_);
}

void CPUParticles2D::_process(double delta) {
    if (!preprocessed_ && emitting_ && preprocess_ > 0.0f) {
        preprocessed_ = true;
        // Fixed steps of 1/30 s, rounded up: 0.05 s runs two of them.
        for (double t = 0.0; t < preprocess_; t += 1.0 / 30.0) {
            advance(1.0 / 30.0);
        }
    }
    preprocessed_ = true;
    advance(delta);
}

// Number of particles the cycle should have emitted by cycle_time. With 8 particles, a lifetime of
// 1 s and explosiveness 0.5 the window is 0.5 s; at 0.25 s half of it has gone, giving 4 + 1 = 5.
// The extra one makes the first particle appear at once, and min() holds the total at 8.
int CPUParticles2D::emitted_target(double cycle_time) const {
    // Explosiveness squeezes the emission times towards the cycle's start.
    double window = lifetime_ * (1.0 - explosiveness_);
    // A window of about zero can't be divided by, and means that everything goes off together.
    if (window <= 1e-9) {
        return amount_;
    }
    double frac = std::clamp(cycle_time / window, 0.0, 1.0);
    return std::min(amount_, static_cast<int>(std::floor(frac * amount_ + 1e-9)) + 1);
}

void CPUParticles2D::spawn(Particle& p) {
    float spread = static_cast<float>(deg2rad(spread_degrees_));
    float angle = direction_.angle() + static_cast<float>(random_.randf_range(-spread, spread));
    float speed = static_cast<float>(random_.randf_range(velocity_min_, velocity_max_));
    Vec2 start;
    if (emission_radius_ > 0.0f) {
        float a = static_cast<float>(random_.randf_range(0.0, TAU));
        // The square root spreads starts evenly over the disc's area: a draw of 0.25 gives half
        // the radius, which encloses a quarter of the area.
        float r = emission_radius_ * std::sqrt(static_cast<float>(random_.randf()));
        start = Vec2::from_angle(a) * r;
    }
    Vec2 vel = Vec2::from_angle(angle) * speed;
    if (!local_coords_) {
        // Born at the emitter's place in the canvas, then left there.
        Transform2D g = get_global_transform();
        start = g.xform(start);
        // basis_xform leaves out the translation, which must not be added to a velocity.
        vel = g.basis_xform(vel);
    }
    p.position = start;
    p.velocity = vel;
    p.age = 0.0f;
    p.lifetime = lifetime_ * (1.0f - lifetime_randomness_ * static_cast<float>(random_.randf()));
    p.rotation = 0.0f;
    p.angular_velocity =
        static_cast<float>(deg2rad(random_.randf_range(angular_min_, angular_max_)));
    p.scale_jitter = 1.0f + scale_random_ * static_cast<float>(random_.randf_range(-1.0, 1.0));
    p.alive = true;
}

void CPUParticles2D::advance(double dt) {
    const float fdt = static_cast<float>(dt);
    // Existing particles move before new ones are born, so a newborn isn't moved or aged in the
    // step that creates it.
    for (Particle& p : particles_) {
        if (!p.alive) {
            continue;
        }
        p.age += fdt;
        if (p.age >= p.lifetime) {
            p.alive = false;
            continue;
        }
        p.velocity += gravity_ * fdt;
        if (damping_ > 0.0f) {
            float speed = p.velocity.length();
            // Stops at zero so that damping can't reverse the motion: speed 100 with damping 50
            // over 0.1 s becomes 95.
            float slowed = std::max(0.0f, speed - damping_ * fdt);
            p.velocity = speed > 0 ? p.velocity * (slowed / speed) : p.velocity;
        }
        p.position += p.velocity * fdt;
        p.rotation += p.angular_velocity * fdt;
    }
    if (emitting_ && !cycle_done_) {
        cycle_time_ += dt;
        int target = emitted_target(cycle_time_);
        for (; emitted_in_cycle_ < target; ++emitted_in_cycle_) {
            // Reuse the slot this emission number had in the previous cycle.
            spawn(particles_[static_cast<std::size_t>(emitted_in_cycle_) % particles_.size()]);
        }
        if (cycle_time_ >= lifetime_) {
            if (one_shot_) {
                cycle_done_ = true;
                emitting_ = false;
            } else {
                // Keeps the overshoot so the rhythm holds: 1.05 s into a 1 s cycle restarts at
                // 0.05 s.
                cycle_time_ = std::fmod(cycle_time_, static_cast<double>(lifetime_));
                emitted_in_cycle_ = 0;
            }
        }
    }
    if (!emitting_ && !finished_sent_ && get_alive_count() == 0) {
        finished_sent_ = true;
        finished.emit();
    }
}

void CPUParticles2D::_draw(Canvas& canvas) {
    Transform2D base = canvas.get_transform();
    // Takes the node's own transform back out, for particles already held in canvas coordinates.
    Transform2D canvas_of_item = base * get_global_transform().affine_inverse();
    if (additive_) {
        canvas.set_blend_mode(BlendMode::Add);
    }
    // Particles in canvas coordinates are placed relative to the item's own frame.
    const Transform2D item_of_particle =
        local_coords_ ? Transform2D{} : get_global_transform().affine_inverse();
    std::vector<Transform2D> where;
    std::vector<Color> colors;
    for (const Particle& p : particles_) {
        if (!p.alive) {
            continue;
        }
        float t = p.lifetime > 0 ? p.age / p.lifetime : 1.0f;
        float scale = (scale_start_ + (scale_end_ - scale_start_) * t) * p.scale_jitter;
        Color col = color_start_.linear_interpolate(color_end_, t);
        if (scale <= 0.0f || col.a <= 0.0f) {
            continue;
        }
        Transform2D local = Transform2D::from_trs(p.position, p.rotation, {scale, scale});
        if (texture_) {
            where.push_back(item_of_particle * local);
            colors.push_back(col);
        } else {
            canvas.set_transform((local_coords_ ? base : canvas_of_item) * local);
            canvas.draw_circle({}, 4.0f, col.with_alpha(col.a * 0.35f));
            canvas.draw_circle({}, 2.2f, col);
        }
    }
    // Untextured particles each changed the transform, so it is put back; textured ones were only
    // collected and go out in one call, relative to base.
    canvas.set_transform(base);
    if (texture_ && !where.empty()) {
        const Vec2 s = texture_->get_size();
        canvas.draw_texture_instances(texture_, Rect2{s * -0.5f, s}, where, colors);
    }
    canvas.set_blend_mode(BlendMode::Mix);
}

}  // namespace kv
