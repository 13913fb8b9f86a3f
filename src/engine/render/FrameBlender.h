#pragma once

#include <cstdint>

namespace kv {

/// Blends rows of straight-alpha 0xAARRGGBB pixels, tinted, onto an opaque frame
/// of the same format, with the very arithmetic of SDL's software blitters: a
/// frame comes out the same whether SDL or the canvas's own loops drew it. Four
/// pixels at a time with SSE2, eight where the processor has AVX2, sixteen with AVX-512.
class FrameBlender {
  public:
    enum class Mode { Mix, Add };

    /// `tint` is 0xAARRGGBB; it multiplies every source pixel.
    FrameBlender(Mode mode, std::uint32_t tint);

    /// dst[i] = src[i] over dst[i], for i < n (a clear src[i] leaves dst[i] as it is).
    void row(std::uint32_t* dst, const std::uint32_t* src, int n) const;

    /// dst[i] = src[i], for i < n. Through the caches: the frame a backdrop is copied into
    /// is blended into next, and written past the caches it would be read back from memory.
    static void copy(std::uint32_t* dst, const std::uint32_t* src, int n);

    /// 0xAABBGGRR (an RGBA byte picture read as words) as 0xAARRGGBB.
    static std::uint32_t from_rgba(std::uint32_t p) {
        return (p & 0xff00ff00u) | ((p >> 16) & 0xffu) | ((p & 0xffu) << 16);
    }

  private:
    // SDL blends an untinted picture with its shift-by-256 rounding and a tinted
    // one (or any added one) with divisions by 255: two kernels.
    enum class Kind { Plain, Tinted, Add };
    Kind kind_;
    std::uint32_t tint_;
};

}  // namespace kv
