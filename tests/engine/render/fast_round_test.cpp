// The rasteriser's rounding is std::lround's to the last bit, so drawn frames stay the same pixel for pixel.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>

#include "engine/render/fast_round.h"

TEST(RoundToInt32, MatchesLroundOnHalvesNeighboursAndRandomFloats) {
    std::vector<float> values = {0.0f, -0.0f, 0.5f, -0.5f, 1.5f, -1.5f, 2.5f, -2.5f, 0.49999997f, -0.49999997f,
                                 8388607.5f, -8388607.5f, 16777215.0f, 536870900.0f, -536870900.0f, 1e9f, -1e9f};
    // For k = 2 the half is 2.5, which rounds away from zero to 3; its neighbours just above and
    // just below must give 3 and 2.
    for (int k = -70000; k <= 70000; ++k) {
        const float half = float(k) + 0.5f;
        values.push_back(half);
        values.push_back(std::nextafter(half, 1e30f));
        values.push_back(std::nextafter(half, -1e30f));
    }
    std::mt19937 rng(7);
    std::uniform_int_distribution<uint32_t> bits;
    for (int i = 0; i < 200000; ++i) {
        uint32_t b = bits(rng);
        float f;
        std::memcpy(&f, &b, sizeof f);
        // Random bits can also form NaN, infinities or values too large for int32_t, where there
        // is no result to compare; 2.0e9 stays under the limit of 2147483647.
        if (std::isfinite(f) && std::fabs(f) < 2.0e9f) values.push_back(f);
    }
    for (float v : values) ASSERT_EQ(Engine::RoundToInt32(v), int32_t(std::lround(v))) << v;
}
