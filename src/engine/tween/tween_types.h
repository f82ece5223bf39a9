#pragma once
// Small enums shared by the tween handles and factories: how a tween repeats and how angles turn.

namespace Engine {

// What each new cycle of a looping tween does: start over, play backwards, or continue from where the
// last cycle ended (each cycle adds the whole change again).
enum class LoopType { Restart, Yoyo, Incremental };

// Fast takes the shortest way round (wrapping at 360 degrees); FastBeyond360 turns the whole way, so
// 0 -> 720 makes two full turns.
enum class RotateMode { Fast, FastBeyond360 };

}  // namespace Engine
