#include "engine/audio/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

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
        if (cutoff_hz != cutoff_ ||
            q != q_) {  // most filters hold still: one tan, not one a sample
            cutoff_ = cutoff_hz;
            q_ = q;
            const double g = std::tan(std::numbers::pi * std::min(cutoff_hz, SR * 0.45) / SR);
            k_ = 1.0 / q;
            a1_ = 1.0 / (1.0 + g * (g + k_));
            a2_ = g * a1_;
            a3_ = g * a2_;
        }
        const double k = k_, a1 = a1_, a2 = a2_, a3 = a3_;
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
    double cutoff_ = -1.0, q_ = -1.0;
    double k_ = 0.0, a1_ = 0.0, a2_ = 0.0, a3_ = 0.0;
};

/// sin(TAU * hz * t) at t = 0, 1/SR, 2/SR, ... by turning a unit vector one step a sample: a
/// few multiplies instead of a std::sin. Over a few seconds it drifts far less than the
/// 16-bit step of the stored sound. The frequency may change on the way; the phase runs on.
class Sine {
  public:
    explicit Sine(double hz) { set_frequency(hz); }
    void set_frequency(double hz) {
        step_cos_ = std::cos(TAU * hz / SR);
        step_sin_ = std::sin(TAU * hz / SR);
    }
    double sin() const { return sin_; }
    double cos() const { return cos_; }
    /// The value now, then one sample on.
    double next() {
        const double value = sin_;
        turn();
        return value;
    }
    void turn() {
        const double c = cos_ * step_cos_ - sin_ * step_sin_;
        sin_ = cos_ * step_sin_ + sin_ * step_cos_;
        cos_ = c;
    }

  private:
    double cos_ = 1.0, sin_ = 0.0;
    double step_cos_ = 1.0, step_sin_ = 0.0;
};

/// exp(-t / tau) at t = 0, 1/SR, 2/SR, ... as a running product.
class Fall {
  public:
    explicit Fall(double tau) : factor_(std::exp(-1.0 / (tau * SR))) {}
    /// The value now, then one sample on.
    double next() {
        const double v = value_;
        value_ *= factor_;
        return v;
    }

  private:
    double value_ = 1.0;
    double factor_;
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

/// attack_decay(t, attack, tau) at t = 0, 1/SR, 2/SR, ...: the decay as a running product.
class Envelope {
  public:
    Envelope(double attack, double tau)
        : attack_(attack), tau_(tau), factor_(std::exp(-1.0 / (tau * SR))) {}
    /// The value now, then one sample on.
    double next() {
        const double t = static_cast<double>(sample_++) / SR;
        if (t < attack_) {
            return t / attack_;
        }
        value_ = decaying_ ? value_ * factor_ : std::exp(-(t - attack_) / tau_);
        decaying_ = true;
        return value_;
    }

  private:
    double attack_, tau_, factor_;
    long sample_ = 0;
    double value_ = 1.0;
    bool decaying_ = false;
};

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

/// A bell-like note: a few partials, the higher ones dying sooner, each with a slightly
/// detuned twin for warmth. Stepped one sample at a time from its onset.
class Bell {
  public:
    Bell(double f, double tau) {
        struct Partial {
            double ratio, amp, tau_scale;
        };
        static constexpr Partial partials[] = {
            {1.0, 1.0, 1.0}, {2.0, 0.32, 0.5}, {3.0, 0.14, 0.28}, {4.16, 0.07, 0.14}};
        for (const Partial& p : partials) {
            voices_.push_back({Sine(f * p.ratio), Sine(f * p.ratio * 1.0035),
                               Envelope(0.004, tau * p.tau_scale), p.amp});
        }
    }
    double next() {
        double s = 0.0;
        for (Voice& v : voices_) {
            s += v.amp * v.envelope.next() * (v.tone.next() + 0.45 * v.twin.next());
        }
        return s;
    }

  private:
    struct Voice {
        Sine tone, twin;
        Envelope envelope;
        double amp;
    };
    std::vector<Voice> voices_;
};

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
    std::vector<Bell> bells;
    for (const Note& n : notes) {
        bells.emplace_back(n.f, n.tau);
    }
    for (std::size_t i = 0; i < b.samples.size(); ++i) {
        const double t = i / SR;
        double s = 0.0;
        for (std::size_t k = 0; k < bells.size(); ++k) {
            if (t >= notes[k].onset) {
                s += notes[k].amp * bells[k].next();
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
    Sine carrier(987.77);
    bool switched = false;
    for (std::size_t i = 0; i < b.samples.size(); ++i) {
        const double t = i / SR;
        if (t >= SWITCH && !switched) {
            carrier.set_frequency(1318.51);
            switched = true;
        }
        carrier.turn();
        // A rounded square: only the first odd harmonics (multiple angles of one sine).
        const double s1 = carrier.sin(), c1 = carrier.cos(), s1sq = s1 * s1;
        const double wave = s1 + 0.25 * s1 * (3.0 - 4.0 * s1sq) +
                            0.08 * s1 * (16.0 * s1sq * s1sq - 20.0 * s1sq + 5.0) +
                            0.12 * 2.0 * s1 * c1;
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
    // 55 Hz and 3 Hz both fit a whole number of times into LOOP.
    constexpr int HARMONICS = 8;
    std::vector<Sine> harmonics;
    for (int k = 1; k <= HARMONICS; ++k) {
        harmonics.emplace_back(55.0 * k);
    }
    Sine breath(3.0);
    for (std::size_t i = 0; i < raw.samples.size(); ++i) {
        double saw = 0.0;
        for (int k = 1; k <= HARMONICS; ++k) {
            saw += harmonics[k - 1].next() / k;
        }
        const double tone = tone_lp.process(static_cast<float>(saw), 380.0, 0.8).low;
        const float n = noise.next();
        const double rumble = rumble_lp.process(n, 160.0, 0.9).low * 3.0;
        const double hiss = hiss_bp.process(n, 900.0, 1.2).band * 0.25;
        const double breathe = 0.8 + 0.2 * breath.next();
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
    Fall closing(0.16), falling(0.07), thinning(0.6);
    Envelope body_env(0.003, 0.42), boom_env(0.004, 0.5);
    const double crackle_fade = std::exp(-1.0 / (0.004 * SR));
    for (std::size_t i = 0; i < b.samples.size(); ++i) {
        const float n = noise.next();
        const double cutoff = 140.0 + 5200.0 * closing.next();
        const double body = body_lp.process(n, cutoff, 0.8).low * body_env.next();
        const double boom_f = 38.0 + 70.0 * falling.next();
        boom_phase += TAU * boom_f / SR;
        const double boom = std::sin(boom_phase) * boom_env.next();
        if (crackle_rng.next01() < 0.0009 * thinning.next()) {
            crackle_env = 0.4 + 0.6 * crackle_rng.next01();
        }
        crackle_env *= crackle_fade;
        const double crackle = crackle_hp.process(n, 2500.0, 0.7).high * crackle_env;
        b.samples[i] =
            static_cast<float>(std::tanh(1.4 * (1.6 * body + 0.9 * boom + 0.5 * crackle)));
    }
    finish(b, 0.85f, 0.1);
    return b;
}

}  // namespace kv
