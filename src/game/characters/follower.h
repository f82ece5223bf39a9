#pragma once
// Follower: keeps a part of the ball's drawing (its face) upright and facing the way the ball last moved,
// while the icon under it spins.
#include "engine/content/component_registry.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace GamePlay::Characters {

class CharacterMovement;

class Follower : public Engine::Component {
public:
    Engine::Ref<CharacterMovement> target;

    // After the tweens have turned the icon this frame, so the part is drawn the right way.
    void LateUpdate() override;
};

}  // namespace GamePlay::Characters
