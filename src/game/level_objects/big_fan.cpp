#include "game/level_objects/big_fan.h"

#include "engine/core/game_object.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/buoyancy_effector2d.h"
#include "engine/render/line_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "game/audio/simple_audio.h"
#include "game/level_objects/air_column_fade.h"

namespace GamePlay {

void BigFan::Awake() { Init(); }

void BigFan::Init() {
    Engine::SpriteRenderer* sprite = renderer.Get();
    if (!sprite) return;
    const float width = sprite->DrawnSize().x;
    sprite->size = {width, height};
    sprite->transform().SetLocalPosition({0, 0.5f * height - FOOT, 0});
    if (Engine::BoxCollider2D* box = collider2D.Get()) {
        box->SetSize({width - deltaCollider.x, height - deltaCollider.y});
        box->SetOffset({-0.5f * deltaCollider.x, -0.5f * deltaCollider.y});
    }
    if (Engine::BuoyancyEffector2D* lift = buoyancyEffect.Get()) {
        lift->surfaceLevel = 0.5f * height - deltaSurface - deltaCollider.y;
        // Along the fan's own up axis, however the fan is turned.
        lift->flowAngle = transform().localEulerAngles().z + 90;
    }
    // The streaks of the blowing effect rise from the grille to where the lift ends.
    if (Engine::GameObject* fx = effect.Get()) {
        for (Engine::LineRenderer* streak : fx->GetComponentsInChildren<Engine::LineRenderer>(true)) {
            if (streak->useWorldSpace || streak->points.empty()) continue;
            const float x = streak->points.front().x;
            streak->SetPositions({{x, 0}, {x, height - FOOT - deltaSurface - deltaCollider.y}});
        }
    }
}

void BigFan::Start() {
    if (!close) {
        _isOpen = true;
        if (Sound::SimpleAudio* a = audio.Get()) a->Play(true);
        return;
    }
    _isOpen = false;
    if (Engine::BoxCollider2D* box = collider2D.Get()) box->SetEnabled(false);
    if (Engine::GameObject* fx = effect.Get()) fx->SetActive(false);
    if (Engine::SpriteRenderer* l = line.Get()) l->color.a = 0;
    if (Sound::SimpleAudio* a = audio.Get()) a->Stop();
}

void BigFan::OnDestroy() { _fade.Kill(); }

void BigFan::Open() {
    _isOpen = true;
    if (Engine::GameObject* fx = effect.Get()) fx->SetActive(true);
    if (Sound::SimpleAudio* a = audio.Get()) a->Play(true);
    Fade(1, true);
}

void BigFan::Close() {
    _isOpen = false;
    if (Engine::GameObject* fx = effect.Get()) fx->SetActive(false);
    if (Sound::SimpleAudio* a = audio.Get()) a->Stop();
    Fade(0, false);
}

void BigFan::Fade(float alpha, bool colliderAtEnd) {
    Engine::Ref<BigFan> self = SelfRef<BigFan>();
    // Each call starts its own fade; the collider follows whichever fade ends last, which is the later call's.
    _fade = FadeAirColumn(line, alpha, FADE_SECONDS, [self, colliderAtEnd] {
        if (BigFan* fan = self.Get()) {
            if (Engine::BoxCollider2D* box = fan->collider2D.Get()) box->SetEnabled(colliderAtEnd);
        }
    });
}

}  // namespace GamePlay

TWINROLL_COMPONENT(GamePlay::BigFan, "BigFan") {
    using GamePlay::BigFan;
    r.Field("close", &BigFan::close)
        .Field("effect", &BigFan::effect)
        .Field("line", &BigFan::line)
        .Field("audio", &BigFan::audio)
        .Field("height", &BigFan::height, {.min = 0.5})
        .Field("renderer", &BigFan::renderer, {.required = true})
        .Field("collider2D", &BigFan::collider2D, {.required = true})
        .Field("buoyancyEffect", &BigFan::buoyancyEffect, {.required = true})
        .Field("deltaCollider", &BigFan::deltaCollider)
        .Field("deltaSurface", &BigFan::deltaSurface, {.min = 0})
        .Method("Open", &BigFan::Open)
        .Method("Close", &BigFan::Close)
        .Method("Init", &BigFan::Init);
}
