#pragma once
// AutoMovingPlatform: a moving platform that shuttles between the first and the last point of its track
// for the whole level, in game time, its travel sound looping all the while.
#include "game/level_objects/base_moving_platform.h"

namespace GamePlay {

class AutoMovingPlatform : public BaseMovingPlatform {
public:
    void AutoMove();
    void AutoReserveMove();

    void Start() override;
    std::string TypeName() const override { return "AutoMovingPlatform"; }

private:
    bool _isPlaySound = false;
};

}  // namespace GamePlay
