/*
 * Draws bounded whole numbers and holds the process-wide generator, built on first use.
 */
#include "engine/core/Random.h"

#include <algorithm>

namespace kv {

std::int64_t Random::randi_range(std::int64_t from, std::int64_t to) {
    // The distribution requires from <= to.
    if (from > to) {
        std::swap(from, to);
    }
    std::uniform_int_distribution<std::int64_t> d(from, to);
    return d(engine_);
}

Random& Random::global() {
    static Random r;
    return r;
}

}  // namespace kv
