/*
 * Turns raw 64-bit draws from one shared engine into integers and floats by fixed arithmetic, so
 * the same seed and order of calls repeat the same results.
 */
#include "engine/core/random.h"

namespace Engine {

void Random::Seed(uint64_t seed) {
    _seed = seed;
    _engine.seed(seed);
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Own mapping instead of std::uniform_int_distribution so the sequence is the same with every library.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    // Draws from the last, incomplete run of span values are redrawn, which keeps remainders
    // equally likely. With span 10, that is 18446744073709551610 and up.
    uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    uint64_t r;
    do {
        r = _engine();
    } while (r >= limit);
    return static_cast<int>(minInclusive + static_cast<int64_t>(r % span));
}

float Random::Value() { return static_cast<float>(static_cast<double>(_engine() >> 11) / 9007199254740991.0); }

float Random::Range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * Value();
}

}  // namespace Engine
