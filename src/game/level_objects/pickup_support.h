#pragma once
// Small shared steps of the level's pickups: stopping the ball under control before an ad, and handing a
// reward to the HUD counters (or straight to the player record when a level has no counter, so a reward is
// never lost).
#include <cstdint>

namespace GamePlay::Item {

class PickupSupport {
public:
    // CancelAllMove on the level's controlled ball, when there is one.
    static void StopControlledBall();
    // Lives through the life counter (it stores and animates them).
    static void AddLife(int64_t value);
    // Adds magnet seconds to the record and starts the magnet counter.
    static void AddMagnetTime(int64_t seconds);
};

}  // namespace GamePlay::Item
