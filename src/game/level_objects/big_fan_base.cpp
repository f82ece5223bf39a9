#include "game/level_objects/big_fan_base.h"

#include "engine/core/game_object.h"
#include "engine/physics/collider2d.h"
#include "engine/render/sprite_renderer.h"
#include "game/level_objects/air_column_fade.h"

namespace GamePlay {

void BigFanBase::OnDestroy() { _fade.Kill(); }

void BigFanBase::Switch(bool on) {
    _isOpen = on;
    if (Engine::GameObject* fx = effect.Get()) fx->SetActive(on);
    Engine::Ref<BigFanBase> self = SelfRef<BigFanBase>();
    // Each call starts its own fade; the area follows whichever fade ends last, which is the later call's.
    _fade = FadeAirColumn(line, on ? 1.0f : 0.0f, FADE_SECONDS, [self, on] {
        if (BigFanBase* fan = self.Get()) {
            if (Engine::Collider2D* area = fan->AirArea()) area->SetEnabled(on);
        }
    });
}

void BigFanBase::SwitchOffAtOnce() {
    _isOpen = false;
    if (Engine::Collider2D* area = AirArea()) area->SetEnabled(false);
    if (Engine::GameObject* fx = effect.Get()) fx->SetActive(false);
    if (Engine::SpriteRenderer* l = line.Get()) l->color.a = 0;
}

}  // namespace GamePlay
