#include "game/characters/magnetic_effect.h"

#include "game/characters/character_magnetic.h"

namespace GamePlay::Characters {

void MagneticEffect::SetCollectCoin() {
    if (CharacterMagnetic* m = magnet.Get()) m->SetCollectCoin();
}

void MagneticEffect::SetCollectComplete() {
    if (CharacterMagnetic* m = magnet.Get()) m->CollectComplete();
}

}  // namespace GamePlay::Characters

TWINROLL_COMPONENT(GamePlay::Characters::MagneticEffect, "MagneticEffect") {
    using GamePlay::Characters::MagneticEffect;
    r.Field("magnet", &MagneticEffect::magnet)
        .Method("SetCollectCoin", &MagneticEffect::SetCollectCoin)
        .Method("SetCollectComplete", &MagneticEffect::SetCollectComplete);
}
