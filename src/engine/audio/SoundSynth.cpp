#include "engine/audio/SoundSynth.h"

#include <cmath>
#include <cstdint>
#include <numbers>

namespace kv {

namespace {

constexpr double TAU = 2.0 * std::numbers::pi;
constexpr double SR = SoundSynth::SAMPLE_RATE;

/// Our own generator: std distributions differ between standard libraries.
class Noise {
  public:
    explicit Noise(std::uint32_t seed) : state_(seed ? seed : 1u) {}
    /// Uniform in -1..1.
    float next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<float>(state_ / 2147483647.5 - 1.0);
    }
    /// Uniform in 0..1.
    float next01() { return 0.5f * (next() + 1.0f); }

  private:
    std::uint32_t state_;
};

/// State-variable filter (trapezoidal form): stays stable while its cutoff moves.
class Svf {
  public:
    struct Out {
        float low, band, high;
    };
    Out process(float x, double cutoff_hz, double q) {
        const double g = std::tan(std::numbers::pi * std::min(cutoff_hz, SR * 0.45) / SR);
        const double k = 1.0 / q;
        const double a1 = 1.0 / (1.0 + g * (g + k));
        const double a2 = g * a1;
        const double a3 = g * a2;
        const double v3 = x - ic2_;
        const double v1 = a1 * ic1_ + a2 * v3;
        const double v2 = ic2_ + a2 * ic1_ + a3 * v3;
        ic1_ = 2.0 * v1 - ic1_;
        ic2_ = 2.0 * v2 - ic2_;
        return {static_cast<float>(v2), static_cast<float>(v1),
                static_cast<float>(x - k * v1 - v2)};
    }

  private:
    double ic1_ = 0.0, ic2_ = 0.0;
};

/// Linear attack, then exponential decay with time constant `tau`.
double attack_decay(double t, double attack, double tau) {
    if (t < 0.0) {
        return 0.0;
    }
    if (t < attack) {
        return t / attack;
    }
    return std::exp(-(t - attack) / tau);
}

SampleBuffer silence(double seconds) {
    SampleBuffer b;
    b.sample_rate = SoundSynth::SAMPLE_RATE;
    b.samples.assign(static_cast<std::size_t>(seconds * SR), 0.0f);
    return b;
}

/// Scales to `target` peak and fades the last `fade` seconds so nothing clicks.
void finish(SampleBuffer& b, float target, double fade = 0.01) {
    const float p = b.peak();
    if (p > 0.0f) {
        for (float& s : b.samples) {
            s *= target / p;
        }
    }
    const std::size_t n = b.samples.size();
    const std::size_t f = std::min(n, static_cast<std::size_t>(fade * SR));
    for (std::size_t i = 0; i < f; ++i) {
        b.samples[n - 1 - i] *= static_cast<float>(i) / static_cast<float>(f);
    }
}

/// A bell-like note: a few partials, the higher ones dying sooner, with a
/// slightly detuned twin for warmth.
double bell(double f, double t, double tau) {
    struct Partial {
        double ratio, amp, tau_scale;
    };
    static constexpr Partial partials[] = {
        {1.0, 1.0, 1.0}, {2.0, 0.32, 0.5}, {3.0, 0.14, 0.28}, {4.16, 0.07, 0.14}};
    double s = 0.0;
    for (const Partial& p : partials) {
        const double env = attack_decay(t, 0.004, tau * p.tau_scale);
        s += p.amp * env *
             (std::sin(TAU * f * p.ratio * t) + 0.45 * std::sin(TAU * f * p.ratio * 1.0035 * t));
    }
    return s;
}

}  // namespace

const std::vector<std::string>& SoundSynth::names() {
    static const std::vector<std::string> n = {"click",   "win",    "coin",
                                               "shutter", "engine", "explosion"};
    return n;
}

SampleBuffer SoundSynth::render(std::string_view name) {
    if (name == "click") {
        return click();
    }
    if (name == "win") {
        return win();
    }
    if (name == "coin") {
        return coin();
    }
    if (name == "shutter") {
        return shutter();
    }
    if (name == "engine") {
        return engine();
    }
    if (name == "explosion") {
        return explosion();
    }
    return {};
}

// A soft rising "pop" with a breath of noise on the attack.
SampleBuffer SoundSynth::click() {
    SampleBuffer b = silence(0.09);
    Noise noise(0x51c4u);
    Svf lp;
    double phase = 0.0;
    for (std::size_t i = 0; i < b.samples.size(); ++i) {
        const double t = i / SR;
        const double f = 620.0 + 880.0 * (1.0 - std::exp(-t / 0.014));
        phase += TAU * f / SR;
        const double tone =
            (std::sin(phase) + 0.22 * std::sin(2.0 * phase)) * attack_decay(t, 0.0015, 0.018);
        const double breath =
            lp.process(noise.next(), 3200.0, 0.7).low * attack_decay(t, 0.0005, 0.003);
        b.samples[i] = static_cast<float>(tone + 0.35 * breath);
    }
    finish(b, 0.7f, 0.015);
    return b;
}

// A rising major arpeggio of bells that rings out, with a soft sparkle on top.
SampleBuffer SoundSynth::win() {
    SampleBuffer b = silence(1.6);
    struct Note {
        double f, onset, tau, amp;
    };
    static constexpr Note notes[] = {{523.25, 0.00, 0.35, 0.8},  {659.25, 0.09, 0.35, 0.8},
                                     {783.99, 0.18, 0.40, 0.85}, {1046.50, 0.27, 0.80, 1.0},
                                     {1318.51, 0.36, 0.55, 0.3}, {1567.98, 0.40, 0.50, 0.25}};
    for (std::size_t i = 0; i < b.samples.size(); ++i) {
        const double t = i / SR;
        double s = 0.0;
        for (const Note& n : notes) {
            if (t >= n.onset) {
                s += n.amp * bell(n.f, t - n.onset, n.tau);
            }
        }
        b.samples[i] = static_cast<float>(std::tanh(0.6 * s));
    }
    finish(b, 0.75f, 0.05);
    return b;
}

// Two quick notes, the second one up a fourth and ringing: the familiar coin.
SampleBuffer SoundSynth::coin() {
    SampleBuffer b = silence(0.45);
    constexpr double SWITCH = 0.07;
    double phase = 0.0;
    for (std::size_t i = 0; i < b.samples.size(); ++i) {
        const double t = i / SR;
        const double f = t < SWITCH ? 987.77 : 1318.51;
        phase += TAU * f / SR;
        // A rounded square: only the first odd harmonics.
        const double wave = std::sin(phase) + 0.25 * std::sin(3.0 * phase) +
                            0.08 * std::sin(5.0 * phase) + 0.12 * std::sin(2.0 * phase);
        const double env = t < SWITCH ? std::min(1.0, t / 0.002) : std::exp(-(t - SWITCH) / 0.12);
        b.samples[i] = static_cast<float>(wave * env);
    }
    finish(b, 0.6f, 0.02);
    return b;
}

// Two mechanical clicks (blade open and close) with a faint whir between.
SampleBuffer SoundSynth::shutter() {
    SampleBuffer b = silence(0.28);
    Noise noise(0x5a77u);
    Svf click_bp[2], whir_bp;
    struct Click {
        double onset, cutoff, tau, thunk_hz;
    };
    static constexpr Click clicks[] = {{0.0, 3600.0, 0.006, 190.0}, {0.11, 2600.0, 0.010, 140.0}};
    for (std::size_t i = 0; i < b.samples.size(); ++i) {
        const double t = i / SR;
        const float n = noise.next();
        double s = 0.0;
        for (int k = 0; k < 2; ++k) {
            const Click& c = clicks[k];
            const double tc = t - c.onset;
            if (tc >= 0.0) {
                s += click_bp[k].process(n, c.cutoff, 1.4).band * attack_decay(tc, 0.0004, c.tau) *
                     2.0;
                s += 0.5 * std::sin(TAU * c.thunk_hz * tc) * attack_decay(tc, 0.001, 0.02);
            }
        }
        const double whir_env =
            (t > 0.01 && t < 0.11) ? std::sin(std::numbers::pi * (t - 0.01) / 0.1) : 0.0;
        s += 0.12 * whir_bp.process(n, 1300.0, 3.0).band * whir_env;
        b.samples[i] = static_cast<float>(s);
    }
    finish(b, 0.65f, 0.02);
    return b;
}

// A low, breathing rumble. Its tones complete whole cycles in LOOP seconds
// and its noise tail is crossfaded into the head, so it repeats without a seam.
SampleBuffer SoundSynth::engine() {
    constexpr double LOOP = 2.0;
    constexpr double FADE = 0.15;
    SampleBuffer raw = silence(LOOP + FADE);
    Noise noise(0xe761u);
    Svf rumble_lp, hiss_bp, tone_lp;
    for (std::size_t i = 0; i < raw.samples.size(); ++i) {
        const double t = i / SR;
        // 55 Hz and 3 Hz both fit a whole number of times into LOOP.
        double saw = 0.0;
        for (int k = 1; k <= 8; ++k) {
            saw += std::sin(TAU * 55.0 * k * t) / k;
        }
        const double tone = tone_lp.process(static_cast<float>(saw), 380.0, 0.8).low;
        const float n = noise.next();
        const double rumble = rumble_lp.process(n, 160.0, 0.9).low * 3.0;
        const double hiss = hiss_bp.process(n, 900.0, 1.2).band * 0.25;
        const double breathe = 0.8 + 0.2 * std::sin(TAU * 3.0 * t);
        raw.samples[i] = static_cast<float>((0.5 * tone + rumble + hiss) * breathe);
    }
    SampleBuffer b = silence(LOOP);
    const std::size_t fade_n = static_cast<std::size_t>(FADE * SR);
    const std::size_t loop_n = b.samples.size();
    for (std::size_t i = 0; i < loop_n; ++i) {
        float s = raw.samples[i];
        if (i < fade_n) {
            const float w = static_cast<float>(i) / static_cast<float>(fade_n);
            s = s * w + raw.samples[loop_n + i] * (1.0f - w);
        }
        b.samples[i] = s;
    }
    finish(b, 0.5f, 0.0);
    return b;
}

// A noise burst whose filter closes as it fades, over a falling sub boom,
// with sparse crackles in the tail.
SampleBuffer SoundSynth::explosion() {
    SampleBuffer b = silence(1.6);
    Noise noise(0xb00du);
    Noise crackle_rng(0xc4acu);
    Svf body_lp, crackle_hp;
    double boom_phase = 0.0;
    double crackle_env = 0.0;
    for (std::size_t i = 0; i < b.samples.size(); ++i) {
        const double t = i / SR;
        const float n = noise.next();
        const double cutoff = 140.0 + 5200.0 * std::exp(-t / 0.16);
        const double body = body_lp.process(n, cutoff, 0.8).low * attack_decay(t, 0.003, 0.42);
        const double boom_f = 38.0 + 70.0 * std::exp(-t / 0.07);
        boom_phase += TAU * boom_f / SR;
        const double boom = std::sin(boom_phase) * attack_decay(t, 0.004, 0.5);
        if (crackle_rng.next01() < 0.0009 * std::exp(-t / 0.6)) {
            crackle_env = 0.4 + 0.6 * crackle_rng.next01();
        }
        crackle_env *= std::exp(-1.0 / (0.004 * SR));
        const double crackle = crackle_hp.process(n, 2500.0, 0.7).high * crackle_env;
        b.samples[i] =
            static_cast<float>(std::tanh(1.4 * (1.6 * body + 0.9 * boom + 0.5 * crackle)));
    }
    finish(b, 0.85f, 0.1);
    return b;
}

}  // namespace kv
