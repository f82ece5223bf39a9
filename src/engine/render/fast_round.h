#pragma once
// RoundToInt32: std::lround of a float (halves away from zero) without the library call, for the
// rasteriser's per-row set-up. The float widens to double exactly, and adding one half is exact in double
// for every float below 2^29 in size, so the result is lround's to the last bit; larger values (far outside
// any image) take lround itself.
#include <cmath>
#include <cstdint>

namespace Engine {

inline int32_t RoundToInt32(float value) {
    const double d = value;
    if (d < 536870912.0 && d > -536870912.0) {
        return d >= 0 ? int32_t(int64_t(d + 0.5)) : -int32_t(int64_t(-d + 0.5));
    }
    return int32_t(std::lround(value));
}

}  // namespace Engine
