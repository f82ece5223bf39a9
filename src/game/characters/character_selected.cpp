#include "game/characters/character_selected.h"

#include "engine/audio/audio_listener.h"
#include "engine/core/game_object.h"
#include "game/characters/character_controller.h"

namespace GamePlay::Characters {

namespace {
void SetActive(const Engine::Ref<Engine::GameObject>& object, bool active) {
    if (Engine::GameObject* o = object.Get()) o->SetActive(active);
}
}  // namespace

void CharacterSelected::Init(CharacterController* owner) {
    _controller = owner ? owner->SelfRef<CharacterController>() : Engine::Ref<CharacterController>();
}

void CharacterSelected::OnCharacterSelected() {
    SetActive(selected, true);
    SetActive(particle, true);
    if (Engine::AudioListener* l = audio.Get()) l->SetEnabled(true);
}

void CharacterSelected::OnCharacterUnSelected() {
    SetActive(selected, false);
    SetActive(particle, false);
    if (Engine::AudioListener* l = audio.Get()) l->SetEnabled(false);
}

void CharacterSelected::HideBall(bool isHide) { SetActive(selected, !isHide); }

}  // namespace GamePlay::Characters

TWINROLL_COMPONENT(GamePlay::Characters::CharacterSelected, "CharacterSelected") {
    using GamePlay::Characters::CharacterSelected;
    r.Field("selected", &CharacterSelected::selected)
        .Field("particle", &CharacterSelected::particle)
        .Field("audio", &CharacterSelected::audio)
        .Method("OnCharacterSelected", &CharacterSelected::OnCharacterSelected)
        .Method("OnCharacterUnSelected", &CharacterSelected::OnCharacterUnSelected);
}
