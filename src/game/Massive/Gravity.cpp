#include "game/Massive/Gravity.h"

#include <algorithm>
#include <cstddef>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
// GCC 12 takes the "undefined" source operands inside AVX-512's own intrinsics for
// uninitialised values.
#if !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#endif

#include "engine/core/Math.h"
#include "engine/core/PortableMath.h"
#include "engine/physics/KinematicBody2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/Massive/GravityPowerTables.h"
#include "game/Massive/MassiveCore.h"

namespace kv {

namespace {

// The field G × m ÷ d^2.1 along r ÷ d is G × m × r × (d²)^(−1.55). Every recorded
// solution depends on this exponent.
[[maybe_unused]] constexpr double SQUARED_DISTANCE_EXPONENT = -1.55;

// Slack of the broad phase below, well above float error and the sweep's safe margin.
constexpr float BROAD_PHASE_SLACK = 1.0f;

/// Distance from `p` to the segment from `a` to `a + d`.
float segment_distance(Vec2 a, Vec2 d, Vec2 p) {
    const float len2 = d.length_squared();
    const float t = len2 > 0.0f ? std::clamp((p - a).dot(d) / len2, 0.0f, 1.0f) : 0.0f;
    return (a + d * t).distance_to(p);
}

constexpr std::size_t WIDTH = sizeof(portable::Lanes) / sizeof(double);

using BodyLanes = Gravity::BodyLanes;

/// Appends a body to the last chunk, or to a new one when that is full.
void add_body(std::vector<BodyLanes>& chunks, double mass, Vec2 position) {
    if (chunks.empty() || chunks.back().count == WIDTH) {
        chunks.emplace_back();
    }
    BodyLanes& chunk = chunks.back();
    chunk.x[chunk.count] = position.x;
    chunk.y[chunk.count] = position.y;
    chunk.gm[chunk.count] = Gravity::G * mass;
    ++chunk.count;
}

/// The bodies in lanes, in their order.
std::vector<BodyLanes> lay_out(std::span<const Gravity::MassPoint> bodies) {
    std::vector<BodyLanes> chunks;
    chunks.reserve((bodies.size() + WIDTH - 1) / WIDTH);
    for (const Gravity::MassPoint& body : bodies) {
        add_body(chunks, body.mass, body.position);
    }
    return chunks;
}

/// The live bodies in lanes, in their order (freed ones are skipped).
std::vector<BodyLanes> lay_out(const std::vector<NodeRef<MassiveCore>>& massives) {
    std::vector<BodyLanes> chunks;
    chunks.reserve((massives.size() + WIDTH - 1) / WIDTH);
    for (const auto& ref : massives) {
        if (const MassiveCore* body = ref.get()) {
            add_body(chunks, body->get_mass(), body->get_global_position());
        }
    }
    return chunks;
}

/// (d²)^(−1.55) lane by lane, from + − × ÷ and bit operations only, so its bits are the
/// same on every processor: d² = 2^e × m, m in [1, 2), gives 2^(−1.55 e) × m^(−1.55).
/// 2^(−1.55 e) is a table entry; m^(−1.55) a table entry for m's subinterval times a
/// short series for the rest. The one chain of dependent steps is short: it is the
/// prediction's cost. For 2^−659 ≤ d² < 2^660 (distances of 1e-99 to 1e99).
/// It comes in two factors, `series` × `table_part`, so that callers can fold their own
/// factors into the table part, off the chain.
[[gnu::always_inline]] inline void lane_distance_power(const portable::Lanes& d2,
                                                       portable::Lanes& series,
                                                       portable::Lanes& table_part) {
    using portable::LaneBits;
    using portable::Lanes;
    namespace gp = gravity_power;
    const LaneBits bits = __builtin_bit_cast(LaneBits, d2);
    const LaneBits i = (bits >> 46) & (gp::SUBINTERVALS - 1);
    // Biased exponent e + 1023, moved to the table's first exponent; a d² outside the
    // table (0 among them) reads its first entry, and its lane is thrown away.
    const LaneBits unchecked_k = (bits >> 52) - (1023 + gp::LOWEST_EXPONENT);
    const LaneBits k =
        unchecked_k & reinterpret_cast<LaneBits>(unchecked_k < gp::EXPONENT_POWERS.size());
    const Lanes m =
        __builtin_bit_cast(Lanes, (bits & 0x000fffffffffffffULL) | 0x3ff0000000000000ULL);
    const Lanes reciprocal = {gp::RECIPROCALS[i[0]], gp::RECIPROCALS[i[1]], gp::RECIPROCALS[i[2]],
                              gp::RECIPROCALS[i[3]], gp::RECIPROCALS[i[4]], gp::RECIPROCALS[i[5]],
                              gp::RECIPROCALS[i[6]], gp::RECIPROCALS[i[7]]};
    const Lanes power = {gp::POWERS[i[0]], gp::POWERS[i[1]], gp::POWERS[i[2]], gp::POWERS[i[3]],
                         gp::POWERS[i[4]], gp::POWERS[i[5]], gp::POWERS[i[6]], gp::POWERS[i[7]]};
    const auto& ep = gp::EXPONENT_POWERS;
    const Lanes scale = {ep[k[0]], ep[k[1]], ep[k[2]], ep[k[3]],
                         ep[k[4]], ep[k[5]], ep[k[6]], ep[k[7]]};
    const Lanes r = m * reciprocal - 1.0;
    const Lanes r2 = r * r;
    portable::detail::estrin8(gp::BINOMIALS, r, r2, r2 * r2, series);
    table_part = power * scale;
}

/// Sum of the bodies' fields at (px, py), added one by one in the bodies' order. The
/// vector code does the same roundings in every build and on every processor, so the
/// bits are the same everywhere.
[[gnu::always_inline]] inline Vec2 sum_fields(std::span<const BodyLanes> chunks, double px,
                                              double py) {
    using portable::Lanes;
    double fx = 0.0;
    double fy = 0.0;
    for (const BodyLanes& chunk : chunks) {
        const Lanes rx = px - chunk.x;
        const Lanes ry = py - chunk.y;
        const Lanes d2 = rx * rx + ry * ry;
        Lanes series;
        Lanes table_part;
        lane_distance_power(d2, series, table_part);
        const Lanes strength_part = chunk.gm * table_part;
        const Lanes ax = series * (rx * strength_part);
        const Lanes ay = series * (ry * strength_part);
        for (std::size_t j = 0; j < chunk.count; ++j) {
            // At a body's very centre the direction is undefined; shapes keep play away from it.
            if (d2[j] != 0.0) {
                fx += ax[j];
                fy += ay[j];
            }
        }
    }
    return {fx, fy};
}

#if defined(__x86_64__) && defined(__GNUC__)
// The same arithmetic in AVX2's registers, where the processor has them, written with its
// instructions: for eight-lane vectors the compiler moves lanes through integer registers
// one by one. The same operations in the same order, no fused multiply-adds: the same bits.

#define KV_AVX2 __attribute__((target("avx2"), always_inline)) inline

/// The doubles of a lane vector in memory (clang gives no address of a vector's element).
inline const double* lane_data(const portable::Lanes& lanes) {
    return reinterpret_cast<const double*>(&lanes);
}

/// table[index] lane by lane. Plain loads: a gather instruction takes longer here.
KV_AVX2 __m256d table_lanes(const double* table, __m256i index) {
    const __m128i low = _mm256_castsi256_si128(index);
    const __m128i high = _mm256_extracti128_si256(index, 1);
    return _mm256_set_m128d(_mm_loadh_pd(_mm_load_sd(table + _mm_cvtsi128_si64(high)),
                                         table + _mm_extract_epi64(high, 1)),
                            _mm_loadh_pd(_mm_load_sd(table + _mm_cvtsi128_si64(low)),
                                         table + _mm_extract_epi64(low, 1)));
}

/// c[j] + c[j + 1] × r, a pair of the series' terms.
KV_AVX2 __m256d binomial_pair(int j, __m256d r) {
    const auto& c = gravity_power::BINOMIALS;
    return _mm256_add_pd(_mm256_set1_pd(c[j]), _mm256_mul_pd(_mm256_set1_pd(c[j + 1]), r));
}

/// The fields of four bodies of a chunk, from its lane `first` on, at (px, py): the
/// steps of lane_distance_power and sum_fields. A lane at a body's very centre is +0,
/// which leaves a sum as it is (a sum from +0 is never −0), as skipping it would.
KV_AVX2 void quad_fields(const BodyLanes& chunk, std::size_t first, __m256d px, __m256d py,
                         __m256d& ax, __m256d& ay) {
    namespace gp = gravity_power;
    const __m256d rx = _mm256_sub_pd(px, _mm256_loadu_pd(lane_data(chunk.x) + first));
    const __m256d ry = _mm256_sub_pd(py, _mm256_loadu_pd(lane_data(chunk.y) + first));
    const __m256d d2 = _mm256_add_pd(_mm256_mul_pd(rx, rx), _mm256_mul_pd(ry, ry));
    const __m256i bits = _mm256_castpd_si256(d2);
    const __m256i i =
        _mm256_and_si256(_mm256_srli_epi64(bits, 46), _mm256_set1_epi64x(gp::SUBINTERVALS - 1));
    // AVX2 compares 64-bit lanes as signed numbers only: 0 ≤ k < size in two compares.
    const __m256i unchecked_k = _mm256_sub_epi64(_mm256_srli_epi64(bits, 52),
                                                 _mm256_set1_epi64x(1023 + gp::LOWEST_EXPONENT));
    const __m256i in_table = _mm256_andnot_si256(
        _mm256_cmpgt_epi64(_mm256_setzero_si256(), unchecked_k),
        _mm256_cmpgt_epi64(
            _mm256_set1_epi64x(static_cast<std::int64_t>(gp::EXPONENT_POWERS.size())),
            unchecked_k));
    const __m256i k = _mm256_and_si256(unchecked_k, in_table);
    const __m256d m = _mm256_castsi256_pd(
        _mm256_or_si256(_mm256_and_si256(bits, _mm256_set1_epi64x(0x000fffffffffffffLL)),
                        _mm256_set1_epi64x(0x3ff0000000000000LL)));
    const __m256d reciprocal = table_lanes(gp::RECIPROCALS.data(), i);
    const __m256d power = table_lanes(gp::POWERS.data(), i);
    const __m256d scale = table_lanes(gp::EXPONENT_POWERS.data(), k);
    const __m256d r = _mm256_sub_pd(_mm256_mul_pd(m, reciprocal), _mm256_set1_pd(1.0));
    const __m256d r2 = _mm256_mul_pd(r, r);
    const __m256d r4 = _mm256_mul_pd(r2, r2);
    // portable::detail::estrin8, term by term.
    const __m256d low = _mm256_add_pd(binomial_pair(0, r), _mm256_mul_pd(binomial_pair(2, r), r2));
    const __m256d high = _mm256_add_pd(binomial_pair(4, r), _mm256_mul_pd(binomial_pair(6, r), r2));
    const __m256d series = _mm256_add_pd(low, _mm256_mul_pd(high, r4));
    const __m256d strength_part =
        _mm256_mul_pd(_mm256_loadu_pd(lane_data(chunk.gm) + first), _mm256_mul_pd(power, scale));
    const __m256d off_centre = _mm256_cmp_pd(d2, _mm256_setzero_pd(), _CMP_NEQ_UQ);
    ax = _mm256_and_pd(_mm256_mul_pd(series, _mm256_mul_pd(rx, strength_part)), off_centre);
    ay = _mm256_and_pd(_mm256_mul_pd(series, _mm256_mul_pd(ry, strength_part)), off_centre);
}

/// f += a's first `count` lanes, one by one.
KV_AVX2 void add_lanes(__m256d a, std::size_t count, double& f) {
    const __m128d low = _mm256_castpd256_pd128(a);
    f += _mm_cvtsd_f64(low);
    if (count > 1) {
        f += _mm_cvtsd_f64(_mm_unpackhi_pd(low, low));
    }
    if (count > 2) {
        const __m128d high = _mm256_extractf128_pd(a, 1);
        f += _mm_cvtsd_f64(high);
        if (count > 3) {
            f += _mm_cvtsd_f64(_mm_unpackhi_pd(high, high));
        }
    }
}

/// sum_fields, four lanes at a time.
KV_AVX2 Vec2 sum_fields_avx2(std::span<const BodyLanes> chunks, double px, double py) {
    const __m256d x = _mm256_set1_pd(px);
    const __m256d y = _mm256_set1_pd(py);
    double fx = 0.0;
    double fy = 0.0;
    for (const BodyLanes& chunk : chunks) {
        for (std::size_t first = 0; first < chunk.count; first += 4) {
            __m256d ax;
            __m256d ay;
            quad_fields(chunk, first, x, y, ax, ay);
            const std::size_t count = std::min<std::size_t>(chunk.count - first, 4);
            add_lanes(ax, count, fx);
            add_lanes(ay, count, fy);
        }
    }
    return {fx, fy};
}

__attribute__((target("avx2"))) Vec2 field_at_avx2(std::span<const BodyLanes> chunks, Vec2 point) {
    return sum_fields_avx2(chunks, point.x, point.y);
}

// The same arithmetic once more in AVX-512's registers, where the processor has them:
// eight bodies in one register, and the subinterval tables held in registers and read
// by permutes instead of loads. The same operations in the same order: the same bits.

#define KV_AVX512 __attribute__((target("avx512f,avx512dq"), always_inline)) inline

/// A 64-entry table in eight registers.
struct Table64 {
    __m512d part[8];
};

KV_AVX512 Table64 load_table(const std::array<double, 64>& table) {
    Table64 t;
    for (int p = 0; p < 8; ++p) {
        t.part[p] = _mm512_loadu_pd(table.data() + 8 * p);
    }
    return t;
}

/// table[index] lane by lane, for indices below 64.
KV_AVX512 __m512d table_lanes(const Table64& t, __m512i index) {
    const __m512d a = _mm512_permutex2var_pd(t.part[0], index, t.part[1]);
    const __m512d b = _mm512_permutex2var_pd(t.part[2], index, t.part[3]);
    const __m512d c = _mm512_permutex2var_pd(t.part[4], index, t.part[5]);
    const __m512d d = _mm512_permutex2var_pd(t.part[6], index, t.part[7]);
    const __mmask8 bit4 = _mm512_test_epi64_mask(index, _mm512_set1_epi64(16));
    const __mmask8 bit5 = _mm512_test_epi64_mask(index, _mm512_set1_epi64(32));
    return _mm512_mask_blend_pd(bit5, _mm512_mask_blend_pd(bit4, a, b),
                                _mm512_mask_blend_pd(bit4, c, d));
}

/// The subinterval tables, loaded once per prediction.
struct PowerTables512 {
    Table64 reciprocals;
    Table64 powers;
};

KV_AVX512 PowerTables512 load_power_tables() {
    return {load_table(gravity_power::RECIPROCALS), load_table(gravity_power::POWERS)};
}

/// c[j] + c[j + 1] × r, a pair of the series' terms.
KV_AVX512 __m512d binomial_pair512(int j, __m512d r) {
    const auto& c = gravity_power::BINOMIALS;
    return _mm512_add_pd(_mm512_set1_pd(c[j]), _mm512_mul_pd(_mm512_set1_pd(c[j + 1]), r));
}

/// The fields of a chunk's eight lanes at (px, py): the steps of quad_fields.
KV_AVX512 void octet_fields(const BodyLanes& chunk, const PowerTables512& tables, __m512d px,
                            __m512d py, __m512d& ax, __m512d& ay) {
    namespace gp = gravity_power;
    const __m512d rx = _mm512_sub_pd(px, _mm512_loadu_pd(lane_data(chunk.x)));
    const __m512d ry = _mm512_sub_pd(py, _mm512_loadu_pd(lane_data(chunk.y)));
    const __m512d d2 = _mm512_add_pd(_mm512_mul_pd(rx, rx), _mm512_mul_pd(ry, ry));
    const __m512i bits = _mm512_castpd_si512(d2);
    const __m512i i =
        _mm512_and_si512(_mm512_srli_epi64(bits, 46), _mm512_set1_epi64(gp::SUBINTERVALS - 1));
    const __m512i unchecked_k = _mm512_sub_epi64(_mm512_srli_epi64(bits, 52),
                                                 _mm512_set1_epi64(1023 + gp::LOWEST_EXPONENT));
    const __mmask8 in_table = _mm512_cmplt_epu64_mask(
        unchecked_k, _mm512_set1_epi64(static_cast<std::int64_t>(gp::EXPONENT_POWERS.size())));
    const __m512i k = _mm512_maskz_mov_epi64(in_table, unchecked_k);
    const __m512d m = _mm512_castsi512_pd(
        _mm512_or_si512(_mm512_and_si512(bits, _mm512_set1_epi64(0x000fffffffffffffLL)),
                        _mm512_set1_epi64(0x3ff0000000000000LL)));
    const __m512d reciprocal = table_lanes(tables.reciprocals, i);
    const __m512d power = table_lanes(tables.powers, i);
    const __m512d scale = _mm512_i64gather_pd(k, gp::EXPONENT_POWERS.data(), 8);
    const __m512d r = _mm512_sub_pd(_mm512_mul_pd(m, reciprocal), _mm512_set1_pd(1.0));
    const __m512d r2 = _mm512_mul_pd(r, r);
    const __m512d r4 = _mm512_mul_pd(r2, r2);
    // portable::detail::estrin8, term by term.
    const __m512d low =
        _mm512_add_pd(binomial_pair512(0, r), _mm512_mul_pd(binomial_pair512(2, r), r2));
    const __m512d high =
        _mm512_add_pd(binomial_pair512(4, r), _mm512_mul_pd(binomial_pair512(6, r), r2));
    const __m512d series = _mm512_add_pd(low, _mm512_mul_pd(high, r4));
    const __m512d strength_part =
        _mm512_mul_pd(_mm512_loadu_pd(lane_data(chunk.gm)), _mm512_mul_pd(power, scale));
    const __mmask8 off_centre = _mm512_cmp_pd_mask(d2, _mm512_setzero_pd(), _CMP_NEQ_UQ);
    ax = _mm512_maskz_mul_pd(off_centre, series, _mm512_mul_pd(rx, strength_part));
    ay = _mm512_maskz_mul_pd(off_centre, series, _mm512_mul_pd(ry, strength_part));
}

/// sum_fields, eight lanes at a time; x and y side by side in one register, lane by lane.
KV_AVX512 Vec2 sum_fields_avx512(std::span<const BodyLanes> chunks, const PowerTables512& tables,
                                 double px, double py) {
    const __m512d x = _mm512_set1_pd(px);
    const __m512d y = _mm512_set1_pd(py);
    __m128d f = _mm_setzero_pd();
    for (const BodyLanes& chunk : chunks) {
        __m512d ax;
        __m512d ay;
        octet_fields(chunk, tables, x, y, ax, ay);
        // (ax0, ay0, ax2, ay2, …) and (ax1, ay1, ax3, ay3, …)
        const __m512d even = _mm512_unpacklo_pd(ax, ay);
        const __m512d odd = _mm512_unpackhi_pd(ax, ay);
        const std::size_t n = chunk.count;
        f = _mm_add_pd(f, _mm512_castpd512_pd128(even));
        if (n > 1) {
            f = _mm_add_pd(f, _mm512_castpd512_pd128(odd));
        }
        if (n > 2) {
            f = _mm_add_pd(f, _mm512_extractf64x2_pd(even, 1));
        }
        if (n > 3) {
            f = _mm_add_pd(f, _mm512_extractf64x2_pd(odd, 1));
        }
        if (n > 4) {
            f = _mm_add_pd(f, _mm512_extractf64x2_pd(even, 2));
        }
        if (n > 5) {
            f = _mm_add_pd(f, _mm512_extractf64x2_pd(odd, 2));
        }
        if (n > 6) {
            f = _mm_add_pd(f, _mm512_extractf64x2_pd(even, 3));
        }
        if (n > 7) {
            f = _mm_add_pd(f, _mm512_extractf64x2_pd(odd, 3));
        }
    }
    return {_mm_cvtsd_f64(f), _mm_cvtsd_f64(_mm_unpackhi_pd(f, f))};
}

// Static initialisers may run before the processor model is known: ask for it first.
const bool HAS_AVX512 = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx512f") != 0 && __builtin_cpu_supports("avx512dq") != 0;
}();

// Static initialisers may run before the processor model is known: ask for it first.
const bool HAS_AVX2 = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
}();
#endif

Vec2 field_at(std::span<const BodyLanes> chunks, Vec2 point) {
#if defined(__x86_64__) && defined(__GNUC__)
    if (HAS_AVX2) {
        return field_at_avx2(chunks, point);
    }
#endif
    return sum_fields(chunks, point.x, point.y);
}

/// What a prediction starts from.
struct Launch {
    std::span<const BodyLanes> bodies;
    Vec2 global_position;
    Vec2 velocity;
    double delta_t = 0.0;
    std::int64_t points_nbr = 0;
};

/// One step of a prediction, worked out ahead of its collision test: the point the
/// field was taken at, the move the step makes and the velocity after it.
struct AheadStep {
    Vec2 at;
    Vec2 move;
    Vec2 velocity;
};

/// Steps worked out between two rounds of collision tests: the chain of dependent
/// steps then runs on with nothing between them, and a path cut short wastes at
/// most this many.
constexpr std::int64_t AHEAD = 16;

/// `count` steps from `velocity` and `offset` (both carried on), Gravity::step spelt out
/// on floats held in registers; each step's offset goes to `points`.
template <class Field>
[[gnu::always_inline]] inline void run_ahead(const Field& field, const Launch& launch,
                                             std::int64_t count, Vec2& velocity, Vec2& offset,
                                             AheadStep* ahead, Vec2* points) {
    // (0.5 × g) × dt is g × (0.5 × dt) to the last bit: g is a float, so halving it in
    // a double is exact, and both round the same product once.
    const double half_dt = 0.5 * launch.delta_t;
    const double k = launch.delta_t * static_cast<double>(Gravity::FUTURE_COEF);
    const float start_x = launch.global_position.x;
    const float start_y = launch.global_position.y;
    float vx = velocity.x;
    float vy = velocity.y;
    float ox = offset.x;
    float oy = offset.y;
    for (std::int64_t i = 0; i < count; ++i) {
        const float ax = start_x + ox;
        const float ay = start_y + oy;
        const Vec2 g = field(launch.bodies, ax, ay);
        vx = static_cast<float>(static_cast<double>(vx) - static_cast<double>(g.x) * half_dt);
        vy = static_cast<float>(static_cast<double>(vy) - static_cast<double>(g.y) * half_dt);
        const float mx = static_cast<float>(static_cast<double>(vx) * k);
        const float my = static_cast<float>(static_cast<double>(vy) * k);
        ox += mx;
        oy += my;
        ahead[i] = {{ax, ay}, {mx, my}, {vx, vy}};
        points[i] = {ox, oy};
    }
    velocity = {vx, vy};
    offset = {ox, oy};
}

/// The prediction; `exact` runs only for moves that `near` lets through. `field` is one
/// instruction set's sum_fields: the loop is built once for each, the field and the step
/// inlined into it, so that no call breaks the chain of dependent steps.
template <class Field, class Near>
[[gnu::always_inline]] inline void trace_into(const Field& field, const Launch& launch,
                                              const Near& near, const Gravity::TestMove& exact,
                                              std::vector<Vec2>& points) {
    const std::int64_t total = std::max<std::int64_t>(launch.points_nbr, 0);
    points.resize(static_cast<std::size_t>(total));
    Vec2 v = launch.velocity;
    Vec2 offset;
    // The pose of the next test; turned into a transform (trigonometry) only
    // for the moves the exact test has to see.
    Vec2 from = launch.global_position;
    Vec2 from_velocity = v;
    AheadStep ahead[AHEAD];
    for (std::int64_t done = 0; done < total;) {
        const std::int64_t count = std::min(AHEAD, total - done);
        run_ahead(field, launch, count, v, offset, ahead, points.data() + done);
        for (std::int64_t i = 0; exact && i < count; ++i) {
            const AheadStep& s = ahead[i];
            if (near(from, s.move)) {
                const float heading =
                    static_cast<float>(Gravity::get_angle_from_velocity(from_velocity));
                if (exact(Transform2D::from_trs(from, heading, {1.0f, 1.0f}), s.move)) {
                    // The path ends on the last point before the move that reaches a body.
                    points.resize(static_cast<std::size_t>(done + i));
                    return;
                }
            }
            // The next test starts from the offset before this step's move: the
            // drawn path thereby ends on the first point whose move reaches a body.
            from = s.at;
            from_velocity = s.velocity;
        }
        done += count;
    }
}

/// sum_fields as a value to hand to trace_into (a target attribute does not pass to lambdas).
struct PortableField {
    Vec2 operator()(std::span<const BodyLanes> chunks, float px, float py) const {
        return sum_fields(chunks, px, py);
    }
};

#if defined(__x86_64__) && defined(__GNUC__)
struct Avx2Field {
    __attribute__((target("avx2"))) Vec2 operator()(std::span<const BodyLanes> chunks, float px,
                                                    float py) const {
        return sum_fields_avx2(chunks, px, py);
    }
};

struct Avx512Field {
    const PowerTables512* tables;
    __attribute__((target("avx512f,avx512dq"))) Vec2 operator()(std::span<const BodyLanes> chunks,
                                                                float px, float py) const {
        return sum_fields_avx512(chunks, *tables, px, py);
    }
};

template <class Near>
__attribute__((target("avx512f,avx512dq"))) void trace_avx512(const Launch& launch,
                                                              const Near& near,
                                                              const Gravity::TestMove& exact,
                                                              std::vector<Vec2>& points) {
    const PowerTables512 tables = load_power_tables();
    trace_into(Avx512Field{&tables}, launch, near, exact, points);
}

template <class Near>
__attribute__((target("avx2"))) void trace_avx2(const Launch& launch, const Near& near,
                                                const Gravity::TestMove& exact,
                                                std::vector<Vec2>& points) {
    trace_into(Avx2Field{}, launch, near, exact, points);
}
#endif

template <class Near>
std::vector<Vec2> trace(const Launch& launch, const Near& near, const Gravity::TestMove& exact) {
    std::vector<Vec2> points;
#if defined(__x86_64__) && defined(__GNUC__)
    if (HAS_AVX512) {
        trace_avx512(launch, near, exact, points);
        return points;
    }
    if (HAS_AVX2) {
        trace_avx2(launch, near, exact, points);
        return points;
    }
#endif
    trace_into(PortableField{}, launch, near, exact, points);
    return points;
}

}  // namespace

double Gravity::distance_power(double d2) {
    portable::Lanes series;
    portable::Lanes table_part;
    lane_distance_power(portable::Lanes{} + d2, series, table_part);
    return series[0] * table_part[0];
}

Vec2 Gravity::compute_gravity(double mass, Vec2 distance_vect) {
    const MassPoint body{mass, {}};
    return field_at(lay_out({&body, 1}), distance_vect);
}

Vec2 Gravity::calculate_gravity(const std::vector<NodeRef<MassiveCore>>& massives, Vec2 point) {
    return field_at(lay_out(massives), point);
}

bool Gravity::Field::refresh(const std::vector<NodeRef<MassiveCore>>& massives) {
    if (!kept_ || massives.size() != ids_.size()) {
        return false;
    }
    std::size_t lane = 0;
    for (std::size_t i = 0; i < massives.size(); ++i) {
        // Same id, same live node: the same body (a freed node's id never resolves again).
        if (massives[i].id() != ids_[i] || ids_[i].resolve() != nodes_[i]) {
            return false;
        }
        const MassiveCore* body = bodies_[i];
        BodyLanes& chunk = lanes_[lane / WIDTH];
        const Vec2 position = body->get_global_position();
        chunk.x[lane % WIDTH] = position.x;
        chunk.y[lane % WIDTH] = position.y;
        chunk.gm[lane % WIDTH] = Gravity::G * body->get_mass();
        ++lane;
    }
    return true;
}

Vec2 Gravity::Field::at(const std::vector<NodeRef<MassiveCore>>& massives, Vec2 point) {
    if (!refresh(massives)) {
        // Freed bodies drop out of the layout; while the list holds one, every step
        // lays it out anew, as calculate_gravity does.
        lanes_ = lay_out(massives);
        ids_.clear();
        nodes_.clear();
        bodies_.clear();
        for (const auto& ref : massives) {
            ids_.push_back(ref.id());
            nodes_.push_back(ref.id().resolve());
            bodies_.push_back(ref.get());
        }
        kept_ = std::find(bodies_.begin(), bodies_.end(), nullptr) == bodies_.end();
    }
    return field_at(lanes_, point);
}

Vec2 Gravity::calculate_gravity(std::span<const MassPoint> bodies, Vec2 point) {
    return field_at(lay_out(bodies), point);
}

Vec2 Gravity::calculate_velocity(Vec2 initial_velocity, Vec2 gravity, double delta_t) {
    return {initial_velocity.x - 0.5 * gravity.x * delta_t,
            initial_velocity.y - 0.5 * gravity.y * delta_t};
}

Vec2 Gravity::displacement(Vec2 velocity, double delta_t) {
    const double k = delta_t * static_cast<double>(FUTURE_COEF);
    return {velocity.x * k, velocity.y * k};
}

Gravity::Step Gravity::step(Vec2 velocity, Vec2 gravity, double delta_t) {
    const Vec2 v = calculate_velocity(velocity, gravity, delta_t);
    return {v, displacement(v, delta_t)};
}

double Gravity::get_angle_from_velocity(Vec2 velocity) {
    return portable::atan2(velocity.y, velocity.x) + PI / 2.0;
}

std::int64_t Gravity::points_for_bodies(std::int64_t massive_count) {
    return std::max<std::int64_t>(400 - 80 * massive_count, 50);
}

std::vector<Gravity::MassPoint> Gravity::mass_points(
    const std::vector<NodeRef<MassiveCore>>& massives) {
    std::vector<MassPoint> points;
    points.reserve(massives.size());
    for (const auto& ref : massives) {
        if (const MassiveCore* body = ref.get()) {
            points.push_back({body->get_mass(), body->get_global_position()});
        }
    }
    return points;
}

std::vector<Vec2> Gravity::predict_path(Vec2 global_position, Vec2 initial_velocity, double delta_t,
                                        const TestMove& test_move) const {
    // Bodies are taken where they stand now: moving ones are not advanced.
    const std::vector<BodyLanes> bodies = lay_out(massives);
    return trace(
        {bodies, global_position, initial_velocity, delta_t, points_nbr},
        [](Vec2, Vec2) { return true; }, test_move);
}

std::vector<Vec2> Gravity::predict_path(Vec2 global_position, Vec2 initial_velocity, double delta_t,
                                        const KinematicBody2D& player) const {
    const auto exact = [&player](const Transform2D& from, Vec2 motion) {
        return player.test_move(from, motion);
    };
    const PhysicsWorld* world = player.get_world();
    if (!world) {
        return predict_path(global_position, initial_velocity, delta_t, exact);
    }
    // Broad phase: nothing moves during a prediction, so the solid circles are
    // taken once, and a move whose swept reach stays clear of all of them skips
    // the exact test (which would find no contact either).
    std::vector<Circle> solids;
    for (const PhysicsBody2D* body : world->get_bodies()) {
        if (body != &player) {
            for (const Circle& c : body->global_circles()) {
                solids.push_back(c);
            }
        }
    }
    const Transform2D start = Transform2D::from_trs(global_position, 0.0f, {1.0f, 1.0f});
    float reach = 0.0f;
    for (const Circle& c : player.circles_at(start)) {
        reach = std::max(reach, c.center.distance_to(global_position) + c.radius);
    }
    const auto near = [&](Vec2 from, Vec2 motion) {
        return std::any_of(solids.begin(), solids.end(), [&](const Circle& c) {
            return segment_distance(from, motion, c.center) <= reach + c.radius + BROAD_PHASE_SLACK;
        });
    };
    const std::vector<BodyLanes> bodies = lay_out(massives);
    return trace({bodies, global_position, initial_velocity, delta_t, points_nbr}, near,
                 TestMove{exact});
}

}  // namespace kv
