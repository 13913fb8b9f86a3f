#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <typeinfo>

namespace kv {

/// `dynamic_cast<T*>(node)` for the scene's classes, remembered per dynamic type.
///
/// Nodes are cast every tick (node refs, animation tracks, parent walks), and a
/// dynamic_cast through a deep class tree costs hundreds of instructions, most of it
/// comparing type names. No class here inherits virtually, so for one dynamic type the
/// cast is always the same pointer adjustment (or always fails): the first cast of a
/// type asks dynamic_cast, later ones reuse its answer. The key is the type the object
/// has right now, so an object in the middle of its destructor casts exactly as
/// dynamic_cast would. One small table per target type and thread.
template <class T, class From>
T* node_cast(From* node) {
    static_assert(std::is_polymorphic_v<From>, "node_cast casts polymorphic classes");
    if (!node) {
        return nullptr;
    }
    struct Entry {
        const std::type_info* type = nullptr;
        std::ptrdiff_t offset = 0;  ///< MISS: no T in that type
    };
    static constexpr std::ptrdiff_t MISS = PTRDIFF_MIN;
    static constexpr std::size_t SLOTS = 64;  // a power of two
    thread_local std::array<Entry, SLOTS> cache{};
    const std::type_info* type = &typeid(*node);
    using Bytes = std::conditional_t<std::is_const_v<From>, const char, char>;
    // Open addressing from a multiplicative hash; a full table just casts.
    std::size_t slot = static_cast<std::size_t>(
        (reinterpret_cast<std::uintptr_t>(type) * 0x9E3779B97F4A7C15ULL) >> 58);
    for (std::size_t probe = 0; probe < SLOTS; ++probe, slot = (slot + 1) % SLOTS) {
        Entry& entry = cache[slot];
        if (entry.type == type) {
            return entry.offset == MISS
                       ? nullptr
                       : reinterpret_cast<T*>(reinterpret_cast<Bytes*>(node) + entry.offset);
        }
        if (!entry.type) {
            T* cast = dynamic_cast<T*>(node);
            entry.type = type;
            entry.offset =
                cast ? reinterpret_cast<const char*>(cast) - reinterpret_cast<const char*>(node)
                     : MISS;
            return cast;
        }
    }
    return dynamic_cast<T*>(node);
}

}  // namespace kv
