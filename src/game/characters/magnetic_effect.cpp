#include "game/characters/magnetic_effect.h"

#include "game/characters/character_magnetic.h"

namespace GamePlay::Characters {

// The ball's magnet is required in content; this area is a part of the same ball.
void MagneticEffect::SetCollectCoin() { magnet->SetCollectCoin(); }

void MagneticEffect::SetCollectComplete() { magnet->CollectComplete(); }

}  // namespace GamePlay::Characters

TWINROLL_COMPONENT(GamePlay::Characters::MagneticEffect, "MagneticEffect") {
    using GamePlay::Characters::MagneticEffect;
    r.Field("magnet", &MagneticEffect::magnet, {.required = true})
        .Method("SetCollectCoin", &MagneticEffect::SetCollectCoin)
        .Method("SetCollectComplete", &MagneticEffect::SetCollectComplete);
}
