/*
 * Blends a row of pixels by handing it down from the widest available vector loop to narrower ones
 * and finally to a scalar loop, each resuming at the index where the last one stopped. Every width
 * repeats the same two integer formulas, one for untinted mixing and one for tinted or added
 * pixels, so a pixel's result does not depend on which loop reached it. A change to the rounding
 * in one width therefore has to be made in all of them. The frame is taken to be opaque: blended
 * pixels get full alpha, while skipped ones keep what was there.
 */
#include "engine/render/FrameBlender.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#include <xmmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

namespace kv {

namespace {

constexpr std::uint32_t OPAQUE = 0xff000000u;

// floor(x / 255) for 0 <= x <= 255 * 255, as SDL's divisions round.
constexpr std::uint32_t div255(std::uint32_t x) {
    // 254 gives 255 >> 8 = 0 and 255 gives 256 >> 8 = 1. The largest input, 65025, sums to 65280,
    // still below 65536, which is what lets the vector versions work in 16-bit lanes.
    return (x + 1 + (x >> 8)) >> 8;
}

std::uint32_t channel(std::uint32_t p, int shift) {
    return (p >> shift) & 0xffu;
}

std::uint32_t plain(std::uint32_t d, std::uint32_t s) {
    const std::uint32_t a = s >> 24;
    if (a == 0) {
        return d;
    }
    // d + ((s - d) * a >> 8), with a whole source pixel copied as it is.
    const std::uint32_t w = a == 255 ? 256 : a;
    std::uint32_t out = OPAQUE;
    for (int shift = 0; shift <= 16; shift += 8) {
        // Source 200 over 100 at alpha 128 gives (25600 + 12800) >> 8 = 150. The weights add up to
        // 256, so the sum is at most 255 * 256 = 65280 and no channel can spill into the next.
        out |= ((channel(s, shift) * w + channel(d, shift) * (256 - w)) >> 8) << shift;
    }
    return out;
}

std::uint32_t tinted(std::uint32_t d, std::uint32_t s, std::uint32_t tint, bool add) {
    // The tint's alpha scales the pixel's alpha first, and the result then weights the colour
    // below.
    const std::uint32_t a = div255(channel(s, 24) * channel(tint, 24));
    std::uint32_t out = OPAQUE;
    for (int shift = 0; shift <= 16; shift += 8) {
        const std::uint32_t c = div255(div255(channel(s, shift) * channel(tint, shift)) * a);
        const std::uint32_t under = channel(d, shift);
        // Mixing needs no clamp: c is at most a and the part from below at most 255 - a. Adding
        // can pass 255 and is cut there, or it would carry into the neighbouring channel.
        const std::uint32_t v = add ? std::min(255u, c + under) : c + div255((255 - a) * under);
        out |= v << shift;
    }
    return out;
}

#if defined(__SSE2__)
// Two pixels per register, one channel per 16-bit lane (B, G, R, A from the low end).
__m128i alphas(__m128i px) {
    // 0xff picks lane 3 four times in each half, so each pixel's alpha fills all four of its
    // lanes.
    return _mm_shufflehi_epi16(_mm_shufflelo_epi16(px, 0xff), 0xff);
}

__m128i div255(__m128i x) {
    const __m128i one = _mm_set1_epi16(1);
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, one), _mm_srli_epi16(x, 8)), 8);
}

__m128i plain2(__m128i d, __m128i s) {
    const __m128i a = alphas(s);
    // 255 counts as 256 (the compare gives -1 there), so a whole pixel is copied.
    const __m128i w = _mm_sub_epi16(a, _mm_cmpeq_epi16(a, _mm_set1_epi16(255)));
    // With alpha 0 this is 256, and 255 * 256 = 65280 still fits an unsigned lane; the shift must
    // therefore be the logical one, not the arithmetic one.
    const __m128i rest = _mm_sub_epi16(_mm_set1_epi16(256), w);
    return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(s, w), _mm_mullo_epi16(d, rest)), 8);
}

__m128i tinted2(__m128i d, __m128i s, __m128i tint, bool add) {
    const __m128i m = div255(_mm_mullo_epi16(s, tint));  // its alpha lane: the tinted alpha
    const __m128i a = alphas(m);
    // The alpha lane is multiplied by itself here and means nothing afterwards; the row loop
    // overwrites it with OPAQUE.
    const __m128i c = div255(_mm_mullo_epi16(m, a));
    if (add) {
        return _mm_add_epi16(c, d);  // the pack saturates at 255
    }
    return _mm_add_epi16(c, div255(_mm_mullo_epi16(_mm_sub_epi16(_mm_set1_epi16(255), a), d)));
}
#endif

#if defined(__x86_64__) && defined(__GNUC__)
// The same arithmetic eight pixels at a time, where the processor has AVX2. Unpacking and
// packing work within each 128-bit half alike, so the pixels come back in their order.
#define KV_AVX2 __attribute__((target("avx2"), always_inline)) inline

// The helpers are forced inline and carry the AVX2 target, so they may be called only from
// functions built for that target, such as row_avx2.
KV_AVX2 __m256i alphas8(__m256i px) {
    return _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(px, 0xff), 0xff);
}

KV_AVX2 __m256i div255_8(__m256i x) {
    const __m256i one = _mm256_set1_epi16(1);
    return _mm256_srli_epi16(_mm256_add_epi16(_mm256_add_epi16(x, one), _mm256_srli_epi16(x, 8)),
                             8);
}

KV_AVX2 __m256i plain8(__m256i d, __m256i s) {
    const __m256i a = alphas8(s);
    const __m256i w = _mm256_sub_epi16(a, _mm256_cmpeq_epi16(a, _mm256_set1_epi16(255)));
    // The weights match plain2: alpha 255 becomes 256 and leaves 0 for the frame.
    const __m256i rest = _mm256_sub_epi16(_mm256_set1_epi16(256), w);
    return _mm256_srli_epi16(
        _mm256_add_epi16(_mm256_mullo_epi16(s, w), _mm256_mullo_epi16(d, rest)), 8);
}

KV_AVX2 __m256i tinted8(__m256i d, __m256i s, __m256i tint, bool add) {
    const __m256i m = div255_8(_mm256_mullo_epi16(s, tint));
    const __m256i a = alphas8(m);
    const __m256i c = div255_8(_mm256_mullo_epi16(m, a));
    if (add) {
        // Lanes may reach 510 here; the clamp to 255 comes with the pack in row_avx2.
        return _mm256_add_epi16(c, d);
    }
    return _mm256_add_epi16(
        c, div255_8(_mm256_mullo_epi16(_mm256_sub_epi16(_mm256_set1_epi16(255), a), d)));
}

// Blends the pixels from `i` on, eight at a time, as far as whole eights go; returns where
// it stopped.
__attribute__((target("avx2"))) int row_avx2(bool plain, bool add, std::uint32_t tint_px,
                                             std::uint32_t* dst, const std::uint32_t* src, int i,
                                             int n) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i opaque = _mm256_set1_epi32(static_cast<int>(OPAQUE));
    // The tint is the same in every pixel, so its widened low half serves both the low and the
    // high pixels.
    const __m256i tint = _mm256_unpacklo_epi8(_mm256_set1_epi32(static_cast<int>(tint_px)), zero);
    for (; i + 8 <= n; i += 8) {
        const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
        const __m256i alpha = _mm256_and_si256(s, opaque);
        // The mask has one bit for each of the 32 bytes, so -1 means all eight pixels are clear. A
        // clear source adds nothing in any mode, whatever the tint.
        if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(alpha, zero)) == -1) {
            continue;
        }
        // Only untinted mixing may copy solid pixels; a tint would still change them, and adding
        // still needs the frame.
        if (plain && _mm256_movemask_epi8(_mm256_cmpeq_epi32(alpha, opaque)) == -1) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), s);
            continue;
        }
        const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst + i));
        // The low unpack takes pixels 0, 1, 4 and 5 and the high one 2, 3, 6 and 7; the pack below
        // undoes exactly this split.
        const __m256i s_lo = _mm256_unpacklo_epi8(s, zero), s_hi = _mm256_unpackhi_epi8(s, zero);
        const __m256i d_lo = _mm256_unpacklo_epi8(d, zero), d_hi = _mm256_unpackhi_epi8(d, zero);
        const __m256i lo = plain ? plain8(d_lo, s_lo) : tinted8(d_lo, s_lo, tint, add);
        const __m256i hi = plain ? plain8(d_hi, s_hi) : tinted8(d_hi, s_hi, tint, add);
        // Packing clamps each lane to 0..255, which finishes the add mode, and the OR replaces the
        // leftover alpha lanes with full alpha.
        const __m256i out = _mm256_or_si256(_mm256_packus_epi16(lo, hi), opaque);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), out);
    }
    return i;
}

// Sixteen pixels at a time where the processor has AVX-512 (its byte and word part).
#define KV_AVX512 __attribute__((target("avx512f,avx512bw"), always_inline)) inline

KV_AVX512 __m512i alphas16(__m512i px) {
    return _mm512_shufflehi_epi16(_mm512_shufflelo_epi16(px, 0xff), 0xff);
}

KV_AVX512 __m512i div255_16(__m512i x) {
    const __m512i one = _mm512_set1_epi16(1);
    return _mm512_srli_epi16(_mm512_add_epi16(_mm512_add_epi16(x, one), _mm512_srli_epi16(x, 8)),
                             8);
}

// Comparisons give a bit mask here instead of lanes of -1, so the step from 255 to 256 is a masked
// add rather than a subtraction.
KV_AVX512 __m512i plain16(__m512i d, __m512i s) {
    const __m512i a = alphas16(s);
    // 255 counts as 256, so a whole pixel is copied.
    const __m512i w = _mm512_mask_add_epi16(a, _mm512_cmpeq_epi16_mask(a, _mm512_set1_epi16(255)),
                                            a, _mm512_set1_epi16(1));
    const __m512i rest = _mm512_sub_epi16(_mm512_set1_epi16(256), w);
    return _mm512_srli_epi16(
        _mm512_add_epi16(_mm512_mullo_epi16(s, w), _mm512_mullo_epi16(d, rest)), 8);
}

KV_AVX512 __m512i tinted16(__m512i d, __m512i s, __m512i tint, bool add) {
    const __m512i m = div255_16(_mm512_mullo_epi16(s, tint));
    const __m512i a = alphas16(m);
    const __m512i c = div255_16(_mm512_mullo_epi16(m, a));
    if (add) {
        return _mm512_add_epi16(c, d);
    }
    return _mm512_add_epi16(
        c, div255_16(_mm512_mullo_epi16(_mm512_sub_epi16(_mm512_set1_epi16(255), a), d)));
}

// Blends the first multiple of sixteen pixels; returns how many.
__attribute__((target("avx512f,avx512bw"))) int row_avx512(bool plain, bool add,
                                                           std::uint32_t tint_px,
                                                           std::uint32_t* dst,
                                                           const std::uint32_t* src, int n) {
    const __m512i zero = _mm512_setzero_si512();
    const __m512i opaque = _mm512_set1_epi32(static_cast<int>(OPAQUE));
    const __m512i tint = _mm512_unpacklo_epi8(_mm512_set1_epi32(static_cast<int>(tint_px)), zero);
    int i = 0;
    for (; i + 16 <= n; i += 16) {
        const __m512i s = _mm512_loadu_si512(src + i);
        const __m512i alpha = _mm512_and_si512(s, opaque);
        // This mask has one bit per pixel, not per byte, so 0xffff covers all sixteen.
        if (_mm512_cmpeq_epi32_mask(alpha, zero) == 0xffff) {
            continue;
        }
        if (plain && _mm512_cmpeq_epi32_mask(alpha, opaque) == 0xffff) {
            _mm512_storeu_si512(dst + i, s);
            continue;
        }
        const __m512i d = _mm512_loadu_si512(dst + i);
        const __m512i s_lo = _mm512_unpacklo_epi8(s, zero), s_hi = _mm512_unpackhi_epi8(s, zero);
        const __m512i d_lo = _mm512_unpacklo_epi8(d, zero), d_hi = _mm512_unpackhi_epi8(d, zero);
        const __m512i lo = plain ? plain16(d_lo, s_lo) : tinted16(d_lo, s_lo, tint, add);
        const __m512i hi = plain ? plain16(d_hi, s_hi) : tinted16(d_hi, s_hi, tint, add);
        const __m512i out = _mm512_or_si512(_mm512_packus_epi16(lo, hi), opaque);
        _mm512_storeu_si512(dst + i, out);
    }
    return i;
}

// Asks the processor once and keeps the answer. Both features must be present because row_avx512
// is built for both; running it without them would be an illegal instruction.
bool has_avx512() {
    static const bool yes = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx512f") != 0 && __builtin_cpu_supports("avx512bw") != 0;
    }();
    return yes;
}

bool has_avx2() {
    static const bool yes = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
    }();
    return yes;
}
#endif

}  // namespace

// Add wins whatever the tint, and a mix with an all-ones tint becomes Plain. The choice shows in
// the pixels: 200 over 100 at alpha 128 gives 150 through Plain, but 100 + 49 = 149 through the
// tinted formula.
FrameBlender::FrameBlender(Mode mode, std::uint32_t tint)
    : kind_(mode == Mode::Add     ? Kind::Add
            : tint == 0xffffffffu ? Kind::Plain
                                  : Kind::Tinted),
      tint_(tint) {}

// dst must not start inside the source row, as std::copy runs forwards.
void FrameBlender::copy(std::uint32_t* dst, const std::uint32_t* src, int n) {
    std::copy(src, src + n, dst);
}

void FrameBlender::row(std::uint32_t* dst, const std::uint32_t* src, int n) const {
    int i = 0;
#if defined(__x86_64__) && defined(__GNUC__)
    const bool untinted = kind_ == Kind::Plain, adding = kind_ == Kind::Add;
    // With both extensions present, a row of 31 goes 16 here, 8 through AVX2, 4 through SSE2 and 3
    // one by one. A row of zero or negative length passes every loop untouched.
    if (n >= 16 && has_avx512()) {
        i = row_avx512(untinted, adding, tint_, dst, src, n);
    }
    if (n - i >= 8 && has_avx2()) {
        i = row_avx2(untinted, adding, tint_, dst, src, i, n);
    }
#endif
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i opaque = _mm_set1_epi32(static_cast<int>(OPAQUE));
    const __m128i tint = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(tint_)), zero);
    for (; i + 4 <= n; i += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        // Pictures are mostly clear margins and solid middles: those take no arithmetic.
        const int clear = _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(s, opaque), zero));
        // Four pixels are 16 bytes, one mask bit each, so 0xffff means all four are clear.
        if (clear == 0xffff) {
            continue;
        }
        if (kind_ == Kind::Plain &&
            _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(s, opaque), opaque)) == 0xffff) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), s);
            continue;
        }
        // The frame is read only now, so clear and solid groups never load it.
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
        const __m128i s_lo = _mm_unpacklo_epi8(s, zero), s_hi = _mm_unpackhi_epi8(s, zero);
        const __m128i d_lo = _mm_unpacklo_epi8(d, zero), d_hi = _mm_unpackhi_epi8(d, zero);
        __m128i lo, hi;
        if (kind_ == Kind::Plain) {
            lo = plain2(d_lo, s_lo);
            hi = plain2(d_hi, s_hi);
        } else {
            lo = tinted2(d_lo, s_lo, tint, kind_ == Kind::Add);
            hi = tinted2(d_hi, s_hi, tint, kind_ == Kind::Add);
        }
        const __m128i out = _mm_or_si128(_mm_packus_epi16(lo, hi), opaque);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), out);
    }
#endif
    // Finishes the last pixels of a row, or does the whole row where no vector loop is built in.
    for (; i < n; ++i) {
        dst[i] = kind_ == Kind::Plain ? plain(dst[i], src[i])
                                      : tinted(dst[i], src[i], tint_, kind_ == Kind::Add);
    }
}

}  // namespace kv
