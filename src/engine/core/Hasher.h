#pragma once

#include <bit>
#include <cstdint>
#include <string_view>

#include "engine/core/Color.h"
#include "engine/core/Rect2.h"
#include "engine/core/Vec2.h"

namespace kv {

/// A 64-bit fingerprint built from values one at a time, for cache keys
/// (FNV-1a over the values' bytes; floats by their bits, so -0 and 0 differ).
class Hasher {
  public:
    Hasher& add(std::uint64_t v) {
        for (int i = 0; i < 8; ++i) {
            byte(static_cast<std::uint8_t>(v >> (8 * i)));
        }
        return *this;
    }
    Hasher& add(int v) { return add(static_cast<std::uint64_t>(static_cast<std::int64_t>(v))); }
    Hasher& add(bool v) { return add(static_cast<std::uint64_t>(v)); }
    Hasher& add(float v) {
        return add(static_cast<std::uint64_t>(std::bit_cast<std::uint32_t>(v)));
    }
    Hasher& add(Vec2 v) { return add(v.x).add(v.y); }
    Hasher& add(Rect2 r) { return add(r.position).add(r.size); }
    Hasher& add(Color c) { return add(c.r).add(c.g).add(c.b).add(c.a); }
    Hasher& add(std::string_view s) {
        add(static_cast<std::uint64_t>(s.size()));
        for (char c : s) {
            byte(static_cast<std::uint8_t>(c));
        }
        return *this;
    }
    std::uint64_t value() const { return h_; }

  private:
    void byte(std::uint8_t b) {
        h_ ^= b;
        h_ *= 0x100000001b3ULL;
    }
    std::uint64_t h_ = 0xcbf29ce484222325ULL;
};

}  // namespace kv
