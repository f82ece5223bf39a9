#pragma once
// MoveDirection: the horizontal input of a ball. The numeric value is the sign of the input, so code can
// multiply by it.
#include <cstdint>

namespace GamePlay {

enum class MoveDirection : int32_t { None = 0, Left = -1, Right = 1 };

}  // namespace GamePlay
