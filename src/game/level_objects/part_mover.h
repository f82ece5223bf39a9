#pragma once
// PartMover: moves one moving part of a mechanism (a plate, a lever, a gate leaf, a cage door) along its local
// placement with a tween. A newer move takes the part over at once; an older one still runs out its time and
// its callbacks (so every press of a switch still reports), but no longer moves the part, so two moves never
// fight over it. Moves die silently with the part.
#include <cstdint>
#include <memory>

#include "engine/core/math.h"
#include "engine/tween/tween.h"

namespace Engine {
class GameObject;
}

namespace GamePlay {

class PartMover {
public:
    // Local horizontal / vertical position, the other coordinates kept.
    Engine::TweenHandle MoveLocalX(Engine::GameObject& part, float x, float duration);
    Engine::TweenHandle MoveLocalY(Engine::GameObject& part, float y, float duration);
    // Local rotation about the view axis, the shortest way round.
    Engine::TweenHandle RotateLocalZ(Engine::GameObject& part, float degrees, float duration);

private:
    // Takes the part over: returns the number of the new move.
    uint64_t Claim() { return ++*_latest; }

    std::shared_ptr<uint64_t> _latest = std::make_shared<uint64_t>(0);
};

}  // namespace GamePlay
