/*
 * Freezes and thaws a block by fading its sprite and switching its collider between solid and
 * trigger. OnActive and DeActive set frozen at once and share one fade handle, so each kills the
 * running fade before starting its own. After a freeze the collider turns solid when the fade
 * completes, so frozen can be true while isSolid is still false.
 */
#include "game/level_objects/ice.h"

#include "engine/core/game_object.h"
#include "engine/physics/box_collider2d.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/tween.h"
#include "game/audio/simple_audio.h"

namespace GamePlay {

void Ice::Awake() {
    FitCollider();
    // The starting state is applied without a fade, so ice that starts frozen is opaque and solid
    // from the beginning.
    SetOpacity(frozen ? 1.0f : 0.0f);
    if (Engine::BoxCollider2D* box = collider2D.Get()) box->SetIsTrigger(!frozen);
}

void Ice::Update() { FitCollider(); }

void Ice::OnDestroy() { _fade.Kill(); }

// The collider is the drawn ice, whatever size the level gives the sprite.
void Ice::FitCollider() {
    Engine::SpriteRenderer* sprite = iceRenderer.Get();
    Engine::BoxCollider2D* box = collider2D.Get();
    if (!sprite || !box) return;
    const Engine::Vec2 size = sprite->DrawnSize();
    // Runs every frame, so size and offset are written only when they differ.
    if (box->size() != size) box->SetSize(size);
    if (box->offset() != Engine::Vec2{}) box->SetOffset({});
}

bool Ice::isSolid() const {
    const Engine::BoxCollider2D* box = collider2D.Get();
    return box && !box->isTrigger();
}

float Ice::opacity() const {
    const Engine::SpriteRenderer* sprite = iceRenderer.Get();
    return sprite ? sprite->color.a : 0.0f;
}

void Ice::SetOpacity(float a) {
    if (Engine::SpriteRenderer* sprite = iceRenderer.Get()) sprite->color.a = a;
}

void Ice::OnActive() {
    frozen = true;
    if (Sound::SimpleAudio* player = audio.Get()) player->Play(false);
    _fade.Kill();
    Engine::Ref<Ice> self = SelfRef<Ice>();
    // The fade starts from the current opacity: freezing again during a thaw at 0.4 goes from 0.4
    // to 1 over the full FADE_TIME.
    _fade = Engine::Tween::To([self] { return self ? self->opacity() : 1.0f; },
                              [self](float a) {
                                  if (Ice* ice = self.Get()) ice->SetOpacity(a);
                              },
                              1.0f, FADE_TIME)
                .SetTarget(this, gameObject().Lifetime())
                .OnComplete([self] {
                    Ice* ice = self.Get();
                    // A thaw may have cleared frozen since; the ice must then stay passable.
                    if (!ice || !ice->frozen) return;
                    if (Engine::BoxCollider2D* box = ice->collider2D.Get()) box->SetIsTrigger(false);
                });
}

void Ice::DeActive() {
    frozen = false;
    if (Engine::BoxCollider2D* box = collider2D.Get()) box->SetIsTrigger(true);
    _fade.Kill();
    Engine::Ref<Ice> self = SelfRef<Ice>();
    _fade = Engine::Tween::To([self] { return self ? self->opacity() : 0.0f; },
                              [self](float a) {
                                  if (Ice* ice = self.Get()) ice->SetOpacity(a);
                              },
                              0.0f, FADE_TIME)
                .SetTarget(this, gameObject().Lifetime());
}

}  // namespace GamePlay

TWINROLL_COMPONENT(GamePlay::Ice, "Ice") {
    using GamePlay::Ice;
    // Of the three references only audio is optional, hence the test before playing.
    r.Field("iceRenderer", &Ice::iceRenderer, {.required = true})
        .Field("collider2D", &Ice::collider2D, {.required = true})
        .Field("audio", &Ice::audio)
        .Field("frozen", &Ice::frozen)
        .Method("OnActive", &Ice::OnActive)
        .Method("DeActive", &Ice::DeActive);
}
