#pragma once

#include <cmath>
#include <cstdint>
#include <random>
#include <utility>

namespace kv {

/// Seedable random generator. The process-wide one is `Random::global()`.
class Random {
  public:
    explicit Random(std::uint64_t seed = 0x6b656c766f7261ULL) : engine_(seed) {}

    void seed(std::uint64_t s) { engine_.seed(s); }
    /// Uniform real in [from, to].
    double randf_range(double from, double to) {
        if (from > to) {
            std::swap(from, to);
        }
        // The arithmetic of std::uniform_real_distribution<double>(from, next after `to`)
        // over a 64-bit engine, spelt out: the library's works out two long double
        // logarithms on every call, and the starfield's backdrop takes a draw per pixel.
        // The draw as the nearest double, in two exact halves and one rounding: the same
        // value as converting it whole, without the branch on its top bit that costs a
        // mispredicted jump every other draw.
        const std::uint64_t bits = engine_();
        double unit =
            (static_cast<double>(bits >> 32) * 0x1p32 + static_cast<double>(bits & 0xffffffffu)) *
            0x1p-64;
        if (unit >= 1.0) {
            unit = std::nextafter(1.0, 0.0);
        }
        return unit * (std::nextafter(to, to + 1.0) - from) + from;
    }
    /// Uniform real in [0, 1].
    double randf() { return randf_range(0.0, 1.0); }
    /// Uniform whole number in [from, to].
    std::int64_t randi_range(std::int64_t from, std::int64_t to);
    std::uint64_t next_u64() { return engine_(); }

    static Random& global();

  private:
    std::mt19937_64 engine_;
};

}  // namespace kv
