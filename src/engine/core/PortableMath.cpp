#include "engine/core/PortableMath.h"

#include <cmath>
#include <limits>

namespace kv::portable {

namespace {

constexpr double PI = 0x1.921fb54442d18p+1;
constexpr double HALF_PI = 0x1.921fb54442d18p+0;
constexpr double TWO_OVER_PI = 0x1.45f306dc9c883p-1;
// π/2 in three parts; the first two have 33 significant bits, so n × part is
// exact for |n| < 2^20 and the reduction loses nothing there.
constexpr double HALF_PI_1 = 0x1.921fb544p+0;
constexpr double HALF_PI_2 = 0x1.0b4611a6p-34;
constexpr double HALF_PI_3 = 0x1.3198a2e037073p-69;
// Beyond this the quadrant count would not fit the rounding trick; such angles
// are first wrapped by a whole turn (exact, though the turn itself is rounded).
constexpr double REDUCTION_LIMIT = 1.0e6;
constexpr double TURN = 2.0 * PI;

// atan(i / 8), i = 0 … 8, correctly rounded.
constexpr double ATAN_EIGHTHS[9] = {
    0.0,
    0x1.fd5ba9aac2f6ep-4,
    0x1.f5b75f92c80ddp-3,
    0x1.6f61941e4def1p-2,
    0x1.dac670561bb4fp-2,
    0x1.1e00babdefeb4p-1,
    0x1.4978fa3269ee1p-1,
    0x1.700a7c5784634p-1,
    0x1.921fb54442d18p-1,
};

/// Taylor coefficients (−1)^j / (2j + offset)!, j = 0 … N − 1.
template <int N>
constexpr auto alternating_inverse_factorials(int offset) {
    std::array<double, N> c{};
    double f = 1.0;
    for (int k = 1; k <= offset; ++k) {
        f /= k;
    }
    int k = offset;
    for (int j = 0; j < N; ++j) {
        c[j] = j % 2 == 0 ? f : -f;
        f /= (k + 1);
        f /= (k + 2);
        k += 2;
    }
    return c;
}

// |r| ≤ π/4: sine through r^15 and cosine through r^16 leave errors below 1e-16.
constexpr auto SIN_COEFFICIENTS = alternating_inverse_factorials<8>(1);
constexpr auto COS_COEFFICIENTS = alternating_inverse_factorials<9>(0);

/// atan(u) for |u| ≤ 1/16, through u^15.
double atan_small(double u) {
    constexpr std::array<double, 8> c = {1.0,     -1.0 / 3,  1.0 / 5,  -1.0 / 7,
                                         1.0 / 9, -1.0 / 11, 1.0 / 13, -1.0 / 15};
    const double z = u * u;
    const double z2 = z * z;
    double p = 0.0;
    detail::estrin8(c, z, z2, z2 * z2, p);
    return u * p;
}

}  // namespace

void sincos(double x, double& s, double& c) {
    // Most nodes are not turned: sin ±0 = ±0 and cos 0 = 1 are what the series below give
    // too, at a fraction of the cost.
    if (x == 0.0) {
        s = x;
        c = 1.0;
        return;
    }
    if (!std::isfinite(x)) {
        s = c = std::numeric_limits<double>::quiet_NaN();
        return;
    }
    if (std::fabs(x) > REDUCTION_LIMIT) {
        x = std::fmod(x, TURN);
    }
    const double shifted = x * TWO_OVER_PI + detail::ROUNDER;
    const double n = shifted - detail::ROUNDER;
    const double r = ((x - n * HALF_PI_1) - n * HALF_PI_2) - n * HALF_PI_3;
    const double z = r * r;
    const double z2 = z * z;
    const double z4 = z2 * z2;
    double sr = 0.0;
    detail::estrin8(SIN_COEFFICIENTS, z, z2, z4, sr);
    sr = r * sr;
    double cr = 0.0;
    detail::estrin8(COS_COEFFICIENTS, z, z2, z4, cr);
    cr = cr + COS_COEFFICIENTS[8] * (z4 * z4);
    switch (std::bit_cast<std::uint64_t>(shifted) & 3u) {
        case 0:
            s = sr;
            c = cr;
            break;
        case 1:
            s = cr;
            c = -sr;
            break;
        case 2:
            s = -sr;
            c = -cr;
            break;
        default:
            s = -cr;
            c = sr;
            break;
    }
}

double sin(double x) {
    double s = 0.0;
    double c = 0.0;
    sincos(x, s, c);
    return s;
}

double cos(double x) {
    double s = 0.0;
    double c = 0.0;
    sincos(x, s, c);
    return c;
}

double atan2(double y, double x) {
    if (std::isnan(x) || std::isnan(y)) {
        return x + y;
    }
    const double ax = std::fabs(x);
    const double ay = std::fabs(y);
    double a = 0.0;
    if (std::isinf(ax) && std::isinf(ay)) {
        a = PI / 4.0;
    } else if (ax != 0.0 || ay != 0.0) {
        // atan of the smaller over the larger, in [0, 1], split at the nearest eighth:
        // atan t = atan c + atan((t − c) / (1 + t c)).
        const bool steep = ay > ax;
        const double t = steep ? ax / ay : ay / ax;
        const int i = static_cast<int>(t * 8.0 + 0.5);
        const double centre = i / 8.0;
        a = ATAN_EIGHTHS[i] + atan_small((t - centre) / (1.0 + t * centre));
        if (steep) {
            a = HALF_PI - a;
        }
    }
    if (std::signbit(x)) {
        a = PI - a;
    }
    return std::signbit(y) ? -a : a;
}

}  // namespace kv::portable
