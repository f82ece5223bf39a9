#include "game/level_objects/big_fan_factory.h"

#include "engine/core/game_object.h"
#include "engine/physics/collider2d.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/tween.h"
#include "game/audio/simple_audio.h"
#include "game/level_objects/air_column_fade.h"

namespace GamePlay {

void BigFanFactory::Start() {
    if (close) {
        Close();
        return;
    }
    Run(false);
}

void BigFanFactory::OnDestroy() {
    _fade.Kill();
    _spin.Kill();
}

void BigFanFactory::Open() { Run(true); }

void BigFanFactory::Run(bool withSound) {
    _isOpen = true;
    if (Engine::GameObject* fx = effect.Get()) fx->SetActive(true);
    if (withSound) {
        if (Sound::SimpleAudio* a = audio.Get()) a->Play(false);
    }
    if (Engine::GameObject* blades = spin.Get()) {
        _spin.Kill();
        Engine::Transform* t = &blades->transform();
        // Flipping the blades edge-on and back, twenty times a second, reads as a rotor too fast to follow.
        _spin = Engine::Tween::To([t] { return t->localScale(); }, [t](Engine::Vec3 s) { t->SetLocalScale(s); },
                                  Engine::Vec3{-1, 1, 1}, BLADE_FLICK_SECONDS)
                    .SetEase(Engine::Ease::Linear)
                    .SetLoops(-1, Engine::LoopType::Yoyo)
                    .SetTarget(t, blades->Lifetime());
    }
    Fade(1, true);
}

void BigFanFactory::Close() {
    _isOpen = false;
    if (Engine::GameObject* fx = effect.Get()) fx->SetActive(false);
    // The blades stop where they are; the start-up sound, a one-shot, is left to finish.
    _spin.Kill();
    Fade(0, false);
}

bool BigFanFactory::IsSpinning() const { return _spin.IsActive(); }

void BigFanFactory::Fade(float alpha, bool colliderAtEnd) {
    Engine::Ref<BigFanFactory> self = SelfRef<BigFanFactory>();
    // Each call starts its own fade; the collider follows whichever fade ends last, which is the later call's.
    _fade = FadeAirColumn(line, alpha, FADE_SECONDS, [self, colliderAtEnd] {
        if (BigFanFactory* fan = self.Get()) {
            if (Engine::Collider2D* c = fan->collider.Get()) c->SetEnabled(colliderAtEnd);
        }
    });
}

}  // namespace GamePlay

TWINROLL_COMPONENT(GamePlay::BigFanFactory, "BigFanFactory") {
    using GamePlay::BigFanFactory;
    r.Field("close", &BigFanFactory::close)
        .Field("effect", &BigFanFactory::effect)
        .Field("line", &BigFanFactory::line)
        .Field("spin", &BigFanFactory::spin)
        .Field("collider", &BigFanFactory::collider, {.required = true})
        .Field("audio", &BigFanFactory::audio)
        .Method("Open", &BigFanFactory::Open)
        .Method("Close", &BigFanFactory::Close);
}
