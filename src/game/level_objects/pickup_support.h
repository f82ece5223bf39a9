#pragma once
// Small shared steps of the level's pickups: stopping the ball under control before an ad, and paying a
// reward into the player record (the HUD counters follow the record and show it).
#include <cstdint>

namespace GamePlay::Item {

class PickupSupport {
public:
    // CancelAllMove on the level's controlled ball, when there is one.
    static void StopControlledBall();
    // Lives into the record; the life counter shows them.
    static void AddLife(int64_t value);
    // Magnet seconds into the record; the magnet counter starts (or goes on) counting them down.
    static void AddMagnetTime(int64_t seconds);
};

}  // namespace GamePlay::Item
