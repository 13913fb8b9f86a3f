#pragma once

#include <cstdint>
#include <random>

namespace kv {

/// Seedable random generator. The process-wide one is `Random::global()`.
class Random {
  public:
    explicit Random(std::uint64_t seed = 0x6b656c766f7261ULL) : engine_(seed) {}

    void seed(std::uint64_t s) { engine_.seed(s); }
    /// Uniform real in [from, to].
    double randf_range(double from, double to);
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
