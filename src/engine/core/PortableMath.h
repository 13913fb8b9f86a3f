#pragma once

#include <array>
#include <bit>
#include <cstdint>

namespace kv::portable {

// Transcendental functions built from + − × ÷ and bit manipulation only. Each of
// those rounds the same way on every IEEE-754 processor, so these results are
// bit-identical on x86-64 and arm64, with any compiler and at any optimisation
// level, as long as multiply-adds are not fused (the build turns contraction
// off). The C libraries' own sin, atan2 or pow differ in their last bits from
// one system to the next, and a flight that depends on them would too.
//
// Accuracy: a few units in the last place of a double (well under 1e-14
// relative) across the ranges the game uses.

/// Eight doubles handled lane by lane: four SSE2 registers on x86-64, four NEON registers on
/// arm64. Eight independent lanes keep the processor busy while each lane's chain of
/// dependent steps runs. They pass by reference: 64-byte vectors by value would
/// depend on whether AVX-512 is enabled.
using Lanes = double __attribute__((vector_size(64)));
using LaneBits = std::uint64_t __attribute__((vector_size(64)));

namespace detail {

inline constexpr double LN2 = 0.6931471805599453;
inline constexpr double TWO_OVER_LN2 = 2.8853900817779268;
inline constexpr std::uint64_t SQRT_HALF_BITS = 0x3fe6a09e667f3bcdULL;
inline constexpr std::uint64_t EXPONENT_MASK = 0xfffULL << 52;
// Adding 1.5 × 2^52 rounds a double below 2^51 to a whole number, kept in the low bits.
inline constexpr double ROUNDER = 0x1.8p52;

// Series coefficients, each one correctly rounded division done by the compiler.
inline constexpr int LOG_TERMS = 9;
inline constexpr auto LOG_COEFFICIENTS = [] {
    std::array<double, LOG_TERMS> c{};
    for (int j = 0; j < LOG_TERMS; ++j) {
        c[j] = TWO_OVER_LN2 / (2 * j + 1);  // (2 / ln 2) / (2j + 1)
    }
    return c;
}();
inline constexpr int EXP_DEGREE = 12;
inline constexpr auto INVERSE_FACTORIALS = [] {
    std::array<double, EXP_DEGREE + 1> c{1.0};
    for (int j = 1; j <= EXP_DEGREE; ++j) {
        c[j] = c[j - 1] / j;
    }
    return c;
}();

/// c[0] + c[1] z + … + c[7] z^7 by Estrin's scheme: the same terms as Horner's rule,
/// in a shorter chain of dependent steps. z2 = z², z4 = z2².
template <class D, std::size_t N>
[[gnu::always_inline]] inline void estrin8(const std::array<double, N>& c, const D& z, const D& z2,
                                           const D& z4, D& out) {
    static_assert(N >= 8);
    const D low = (c[0] + c[1] * z) + (c[2] + c[3] * z) * z2;
    const D high = (c[4] + c[5] * z) + (c[6] + c[7] * z) * z2;
    out = low + high * z4;
}

/// log2 for a positive normal x. x = 2^k × m with m in [√½, √2); then
/// log2 m = (2 / ln 2) × atanh(s), s = (m − 1) / (m + 1), |s| ≤ 0.172, whose odd
/// series is cut where its terms fall below 1e-17.
template <class D, class U>
[[gnu::always_inline]] inline void log2(const D& x, D& out) {
    static_assert(LOG_TERMS == 9, "the evaluation below is written out for 9 terms");
    const U bits = __builtin_bit_cast(U, x);
    const U shifted = bits - SQRT_HALF_BITS;
    const D m = __builtin_bit_cast(D, bits - (shifted & EXPONENT_MASK));
    // k + 2048 as a 12-bit whole number, turned into a double without a conversion instruction.
    const U biased_k = (shifted + 0x8000000000000000ULL) >> 52;
    const D k = __builtin_bit_cast(D, biased_k | 0x4330000000000000ULL) - (0x1p52 + 2048.0);
    const D s = (m - 1.0) / (m + 1.0);
    const D z = s * s;
    const D z2 = z * z;
    const D z4 = z2 * z2;
    D p;
    estrin8(LOG_COEFFICIENTS, z, z2, z4, p);
    p = p + LOG_COEFFICIENTS[8] * (z4 * z4);
    out = k + s * p;
}

/// 2^y for a y whose result is a normal double (−1022 < y < 1024). y = k + f with
/// k whole and |f| ≤ ½; 2^f = e^(f ln 2) by its Taylor series to the 12th power.
template <class D, class U>
[[gnu::always_inline]] inline void exp2(const D& y, D& out) {
    static_assert(EXP_DEGREE == 12, "the evaluation below is written out for 13 terms");
    const D shifted = y + ROUNDER;
    const D k = shifted - ROUNDER;
    const D x = (y - k) * LN2;
    const auto& c = INVERSE_FACTORIALS;
    const D x2 = x * x;
    const D x4 = x2 * x2;
    const D q2 = (c[8] + c[9] * x) + (c[10] + c[11] * x) * x2;
    D p;
    estrin8(c, x, x2, x4, p);
    p = p + (q2 + c[12] * x4) * (x4 * x4);
    // The low bits of `shifted` hold k; shifting them into the exponent field gives 2^k.
    const D scale = __builtin_bit_cast(D, (__builtin_bit_cast(U, shifted) + 1023) << 52);
    out = p * scale;
}

}  // namespace detail

/// log2 of a positive normal x.
inline double log2(double x) {
    double out = 0.0;
    detail::log2<double, std::uint64_t>(x, out);
    return out;
}

/// 2^y for −1022 < y < 1024.
inline double exp2(double y) {
    double out = 0.0;
    detail::exp2<double, std::uint64_t>(y, out);
    return out;
}

/// x^y for a positive normal x, where the result is a normal double.
inline double pow(double x, double y) {
    return exp2(y * log2(x));
}

/// The same, lane by lane, into `out`: each lane's bits equal those of the scalar `pow`.
[[gnu::always_inline]] inline void pow(const Lanes& x, double y, Lanes& out) {
    Lanes l;
    detail::log2<Lanes, LaneBits>(x, l);
    detail::exp2<Lanes, LaneBits>(y * l, out);
}

/// Sine and cosine of x radians at once; exact reduction for |x| < 1.6e6, and
/// deterministic (if less accurate) beyond.
void sincos(double x, double& s, double& c);
double sin(double x);
double cos(double x);

/// Angle of (x, y) in (−π, π], with the signed-zero cases of the C library's atan2.
double atan2(double y, double x);

}  // namespace kv::portable
