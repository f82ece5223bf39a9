#pragma once
// MagneticEffect: sits on a ball's magnet area so that a coin entering the area can tell the ball's magnet
// when it starts flying in and when it has arrived.
#include "engine/content/component_registry.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace GamePlay::Characters {

class CharacterMagnetic;

class MagneticEffect : public Engine::Component {
public:
    Engine::Ref<CharacterMagnetic> magnet;

    void SetCollectCoin();
    void SetCollectComplete();
};

}  // namespace GamePlay::Characters
