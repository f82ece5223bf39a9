#pragma once
// The one source of randomness in the game, seeded once (--seed) so a headless run can be replayed.
#include <cstdint>
#include <random>

namespace Engine {

class Random {
public:
    static void Seed(uint64_t seed);
    static uint64_t CurrentSeed() { return _seed; }
    // Integer in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    // Float in [minInclusive, maxInclusive].
    static float Range(float minInclusive, float maxInclusive);
    // Float in [0, 1].
    static float Value();
    static std::mt19937_64& Generator() { return _engine; }

private:
    static inline uint64_t _seed = 20261222;
    static inline std::mt19937_64 _engine{20261222};
};

}  // namespace Engine
