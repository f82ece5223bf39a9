#pragma once
// StandUpMovePlatform: a moving platform that travels forward while a ball rides it and back to the start
// when the last rider leaves, from wherever it is at that moment. Its riding surface's onCharacterEnter /
// onCharacterExit are bound to CharacterEnter / CharacterExit.
#include "game/level_objects/base_moving_platform.h"

namespace GamePlay {

class StandUpMovePlatform : public BaseMovingPlatform {
public:
    void CharacterEnter();
    void CharacterExit();

    std::string TypeName() const override { return "StandUpMovePlatform"; }
};

}  // namespace GamePlay
