/*
 * Runs a fan with blades: the base class fades the column and toggles the air area, while an
 * endless tween here flickers the blades. Start and Open share Run, which differs between them
 * only in whether the sound plays.
 */
#include "game/level_objects/big_fan_factory.h"

#include "engine/core/game_object.h"
#include "engine/physics/collider2d.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/tween.h"
#include "game/audio/simple_audio.h"

namespace GamePlay {

void BigFanFactory::Start() {
    if (close) {
        // Goes through the normal fade-out, so the air area is disabled when that fade ends, not
        // on the first frame.
        Close();
        return;
    }
    Run(false);
}

void BigFanFactory::OnDestroy() {
    // This override replaces the base one, so the column's fade has to be ended through it
    // explicitly.
    BigFanBase::OnDestroy();
    _spin.Kill();
}

Engine::Collider2D* BigFanFactory::AirArea() const { return collider.Get(); }

void BigFanFactory::Open() { Run(true); }

void BigFanFactory::Run(bool withSound) {
    Switch(true);
    if (withSound) {
        if (Sound::SimpleAudio* a = audio.Get()) a->Play(false);
    }
    if (Engine::GameObject* blades = spin.Get()) {
        // _spin holds one handle and is about to be overwritten, so an earlier endless spin is
        // ended while it can still be reached.
        _spin.Kill();
        Engine::Transform* t = &blades->transform();
        // Flipping the blades edge-on and back, twenty times a second, reads as a rotor too fast to follow.
        _spin = Engine::Tween::To([t] { return t->localScale(); }, [t](Engine::Vec3 s) { t->SetLocalScale(s); },
                                  Engine::Vec3{-1, 1, 1}, BLADE_FLICK_SECONDS)
                    .SetEase(Engine::Ease::Linear)
                    .SetLoops(-1, Engine::LoopType::Yoyo)
                    .SetTarget(t, blades->Lifetime());
    }
}

void BigFanFactory::Close() {
    Switch(false);
    // The blades stop where they are; the start-up sound, a one-shot, is left to finish.
    _spin.Kill();
}

// Follows the blade tween, not the switch: a fan without blades reports false even while it runs.
bool BigFanFactory::IsSpinning() const { return _spin.IsActive(); }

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
