#pragma once
// Ground: the collision relay of plain ground, for content that wants to hear a ball land on it.
#include "game/level_play/object_collision.h"

namespace GamePlay {

class Ground : public ObjectCollision {
public:
    std::string TypeName() const override { return "Ground"; }
};

}  // namespace GamePlay
